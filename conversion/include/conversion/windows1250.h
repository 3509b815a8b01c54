#pragma once
// Showing windows-1250 record text to people: the records keep their bytes,
// only what is displayed or put into a message is decoded.

#include <string>
#include <string_view>

namespace zrl {

// The text of windows-1250 bytes in UTF-8. A byte the code page leaves
// undefined becomes U+FFFD.
std::string Windows1250ToUtf8(std::string_view windows1250);

} // namespace zrl
