#pragma once
// zrlconv-cli's messages on standard error: each on a line of its own that
// starts with the program's name, as the messages of coreutils do.

#include <string_view>

namespace zrlcli {

// Writes "zrlconv-cli: MESSAGE" and a line break to standard error.
void Report(std::string_view message);

} // namespace zrlcli
