#pragma once
// The calls of zrlconv-cli into the operating system that differ between
// POSIX systems and Windows, each implemented once per system
// (system_posix.cpp, system_windows.cpp). Names are UTF-8; on Windows they
// are UTF-16 at the system.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrlcli {

// The command line in UTF-8, the program's name first. On Windows it is
// read as the system keeps it, in UTF-16, whatever the code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Readies the process before any work: a write beyond the file size limit
// (ulimit -f) fails and is reported instead of ending the program; on
// Windows the standard streams carry bytes as they are, without CR LF
// translation, and a console shows the escapes of the progress line.
void PrepareProcess();

// Writes text to standard error as it is, UTF-8 shown as such on a console.
void WriteToStandardError(std::string_view text);

// Whether standard error is a terminal, a console on Windows.
bool StandardErrorIsTerminal();

// The cores this process may run on.
std::size_t Cores();

// Lets the threads of a batch share one heap and keep what they free for the
// next record, where the C library can be told to.
void ShareOneHeap();

// N when path is entry N of this process's descriptor folder (/proc/self/fd,
// /dev/fd, /proc/thread-self/fd); nothing where the system has none.
std::optional<int> DescriptorEntry(const std::string& path);

// Whether this process may write into the existing file at path.
bool MayWrite(const std::string& path);

// The UTF-8 character at the start of text: its length in bytes, 0 when
// text starts with no whole character; printable tells whether it prints.
std::size_t CharacterAt(std::string_view text, bool& printable);

} // namespace zrlcli
