#pragma once
// The operating system's calls that differ between POSIX systems and
// Windows, each implemented once per system (system_posix.cpp,
// system_windows.cpp), so that everything else is the same code on both.
// Paths are UTF-8, descriptors those of the C library (opened in binary mode
// on Windows). A call that fails says so by its result and sets errno;
// Windows's own errors are given the errno of the same failure on a POSIX
// system, so that messages read alike.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zrl::detail {

// The characters that separate the folders of a path.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// Reads at most size bytes where fd stands: how many, 0 at the end, -1 on
// failure. Writes at most size bytes: how many, -1 on failure. The system's
// own calls, inline so that reading and writing go to them directly.
#ifdef _WIN32
// The C library of Windows counts in an int.
inline constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
inline std::int64_t ReadSome(int fd, char* bytes, std::size_t size)
{
    return _read(fd, bytes, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
}
inline std::int64_t WriteSome(int fd, const char* bytes, std::size_t size)
{
    return _write(fd, bytes, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
}
#else
inline std::int64_t ReadSome(int fd, char* bytes, std::size_t size)
{
    return ::read(fd, bytes, size);
}
inline std::int64_t WriteSome(int fd, const char* bytes, std::size_t size)
{
    return ::write(fd, bytes, size);
}
#endif

// Writes all size bytes of bytes to fd, as many calls as it takes: 0, or the
// errno of the write that failed (ENOSPC for one that wrote nothing).
inline int WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const std::int64_t written = WriteSome(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// The system's words for the errno value error, as a POSIX system words
// them: "No such file or directory".
std::string ReasonFor(int error);

// Opening, examining and closing.

// Opens the file at path to read; -1 on failure (EISDIR for a folder on
// Windows, whose folders cannot be opened so). With waitForWriter false, a
// FIFO is opened without waiting for a writer.
int OpenToRead(const std::string& path, bool waitForWriter = true);

// Closes fd; false on failure.
bool CloseFile(int fd);

// Where fd stands in its file; 0 where it cannot tell (a pipe).
std::uint64_t PositionOf(int fd);

// Lets reads of fd return at once with what is there, for a file that says
// it is empty but may have more later (one such as /proc/kmsg would hold its
// reader until the system has something to tell). Returns what
// ReadAsBefore needs to undo it, or -1 when nothing changed.
int ReadWithoutWaiting(int fd);
void ReadAsBefore(int fd, int flags);

// Symbolic links.

// What the symbolic link at path holds: an empty string when path is no
// symbolic link or nothing is there, nothing when the link cannot be read.
std::optional<std::string> SymbolicLinkAt(const std::string& path);

// Saving.

// A number that tells this process's files from those of others.
unsigned long ProcessNumber();

// Creates a new file at path to write, failing with EEXIST when one is
// there; -1 on failure.
int CreateNewFile(const std::string& path);

// Opens the existing file at path, a device or a FIFO, to write from its
// start; -1 on failure.
int OpenToOverwrite(const std::string& path);

// 0 when the existing regular file target may be replaced by a new file
// beside it, else why not: EACCES when it may not be written, EPERM when
// another's file sits in a folder where only owners may rename files,
// EBUSY when another program holds it open and would keep it from being
// replaced.
int WhyNotReplaceable(const std::string& target);

// Gives the new file fd the permissions of the file at target, and its
// owner where that may be set; false on failure.
bool TakePermissionsOf(const std::string& target, int fd);

// Flushes what was written to fd to the disk; false on failure.
bool FlushToDisk(int fd);

// Keeps the file at path under the name aside as well, by a hard link where
// the file system has them, else by moving it there; false on failure
// (ENOENT when there is no such file).
bool KeepAside(const std::string& path, const std::string& aside);

// Renames from to to, replacing a file there, written through to the disk
// where the system can be asked to; false on failure.
bool Replace(const std::string& from, const std::string& to);

// Removes the file at path; false on failure.
bool RemoveFile(const std::string& path);

// Large blocks.

// size bytes of memory in the system's largest pages where it gives them to
// any program (transparent huge pages on Linux; plain pages on Windows, whose
// large pages need a privilege); nullptr when there is no room.
void* MapLargeBlock(std::size_t size);
void UnmapLargeBlock(void* block, std::size_t size) noexcept;

// The unnamed temporary file.

// Where unnamed temporary files go: TMPDIR, else /tmp; on Windows the
// folder GetTempPathW gives (TMP, TEMP, ...), without its last backslash.
std::string TemporaryFolder();

// A new file in folder, open to read and write, that the system removes
// when it is closed, also when the program is killed; -1 on failure.
int CreateUnnamedFile(const std::string& folder);

// Copies everything from holds, from its start, to where to stands: 0, or
// the errno of the read or write that failed.
int CopyWhole(int from, int to);

} // namespace zrl::detail
