#pragma once
// On Windows only: names and errors as the library hands them to Windows and
// takes them back, for a program that calls Windows itself. Names are UTF-8
// in the library and UTF-16 at the system.

#ifdef _WIN32

#include <string>
#include <string_view>

namespace zrl {

// name, UTF-8, as Windows takes it.
std::wstring Utf16Name(std::string_view name);

// A name as Windows gives it, in UTF-8.
std::string Utf8Name(std::wstring_view name);

// The errno of the same failure on a POSIX system for a Windows error
// (GetLastError), so that messages read alike on both: EIO for one that
// POSIX has no word for.
int ErrnoOf(unsigned long windowsError);

} // namespace zrl

#endif
