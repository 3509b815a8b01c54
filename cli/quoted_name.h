#pragma once
// File names in messages, shown as coreutils shows them in its own: a name
// that a shell would take as it is stays as it is; any other is quoted so
// that it can be pasted back into a shell, and nothing in it reaches the
// terminal as a control character.

#include <string>
#include <string_view>

namespace zrlcli {

// name as a message shows it. Stays unquoted when it holds only letters,
// digits, UTF-8 characters that print, and "%+,-./@]_" (with "#" and "~"
// after the start, "{" and "}" beside others). Otherwise it is put in single
// quotes ('a b', '' for an empty name), in double quotes when it has a
// single quote but nothing a shell expands there ("it's"), and control
// characters and bytes that are no UTF-8 become $'...' escapes: 'a'$'\n''b',
// 'P'$'\370''ijem'.
std::string QuotedName(std::string_view name);

} // namespace zrlcli
