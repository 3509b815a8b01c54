// The system's calls on Linux and other POSIX systems.

#include "system.h"

#include "conversion/file_facts.h"

#include "conversion/file_names.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace zrl::detail {

namespace {

FileFacts FactsFrom(const struct stat& found)
{
    FileFacts facts;
    facts.kind = S_ISREG(found.st_mode)    ? FileFacts::Kind::Regular
                 : S_ISDIR(found.st_mode)  ? FileFacts::Kind::Folder
                 : S_ISFIFO(found.st_mode) ? FileFacts::Kind::Pipe
                 : S_ISSOCK(found.st_mode) ? FileFacts::Kind::Socket
                                           : FileFacts::Kind::Device;
    facts.identity = {static_cast<std::uint64_t>(found.st_dev), static_cast<std::uint64_t>(found.st_ino)};
    facts.size = S_ISREG(found.st_mode) ? static_cast<std::uint64_t>(found.st_size) : 0;
    return facts;
}

// Copies what is left of from into to by reading and writing, for a target
// that sendfile cannot write (one opened to append, say).
int CopyByWriting(int from, off_t offset, int to)
{
    constexpr std::size_t kPieceSize = 256 << 10;
    const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
    for (;;) {
        const ssize_t got = pread(from, piece.get(), kPieceSize, offset);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        offset += got;
        if (const int error = WriteAll(to, piece.get(), static_cast<std::size_t>(got)))
            return error;
    }
}

} // namespace

std::string ReasonFor(int error)
{
    return std::generic_category().message(error);
}

int OpenToRead(const std::string& path, bool waitForWriter)
{
    return open(path.c_str(), O_RDONLY | O_CLOEXEC | (waitForWriter ? 0 : O_NONBLOCK));
}

bool CloseFile(int fd)
{
    return close(fd) == 0;
}


std::uint64_t PositionOf(int fd)
{
    const off_t position = lseek(fd, 0, SEEK_CUR);
    return position > 0 ? static_cast<std::uint64_t>(position) : 0;
}

int ReadWithoutWaiting(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 ? flags : -1;
}

void ReadAsBefore(int fd, int flags)
{
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags);
}

std::optional<std::string> SymbolicLinkAt(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return std::string();
    char link[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), link, sizeof link);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof link)
        return std::nullopt;
    return std::string(link, static_cast<std::size_t>(length));
}

unsigned long ProcessNumber()
{
    return static_cast<unsigned long>(getpid());
}

int CreateNewFile(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int OpenToOverwrite(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

int WhyNotReplaceable(const std::string& target)
{
    // A file we could not overwrite in place is not replaced behind its back.
    if (access(target.c_str(), W_OK) != 0)
        return errno;
    // In a folder where only owners may rename files (the sticky bit, as
    // /tmp has it), another's file cannot be replaced: said now rather than
    // once the work is done.
    struct stat file {};
    struct stat parent {};
    if (geteuid() != 0 && stat(target.c_str(), &file) == 0 && file.st_uid != geteuid() &&
        stat(FolderOf(target).c_str(), &parent) == 0 && (parent.st_mode & S_ISVTX) != 0 && parent.st_uid != geteuid())
        return EPERM;
    return 0;
}

bool TakePermissionsOf(const std::string& target, int fd)
{
    struct stat existing {};
    if (stat(target.c_str(), &existing) != 0)
        return false;
    // The owner where we may set it (as root), the permission bits always.
    [[maybe_unused]] const int ownerKept = fchown(fd, existing.st_uid, existing.st_gid);
    return fchmod(fd, existing.st_mode & 07777) == 0;
}

bool FlushToDisk(int fd)
{
    return fsync(fd) == 0;
}

bool KeepAside(const std::string& path, const std::string& aside)
{
    return link(path.c_str(), aside.c_str()) == 0 || (errno != ENOENT && rename(path.c_str(), aside.c_str()) == 0);
}

bool Replace(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

int CreateUnnamedFile(const std::string& folder)
{
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: a named one, removed at once.
        std::string path = folder + "/.zrlconv-spool-XXXXXX";
        fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0)
            unlink(path.c_str());
    }
    return fd;
}

int CopyWhole(int from, int to)
{
    off_t offset = 0;
    for (;;) {
        const ssize_t sent = sendfile(to, from, &offset, 1 << 30);
        if (sent == 0)
            return 0;
        if (sent > 0 || errno == EINTR)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        return CopyByWriting(from, offset, to);
    }
}

namespace {

constexpr std::size_t kHugePageSize = 2 << 20;

std::size_t WholeHugePages(std::size_t size)
{
    return (size + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

} // namespace

// A mapping that starts on a huge page boundary, in whole huge pages: a
// larger mapping is made and its ends cut off. The system is asked to back
// it with huge pages: one fault and one zeroing per 2 MiB instead of one per
// 4 KiB, which on a virtual machine makes reading a large record several
// times faster.
void* MapLargeBlock(std::size_t size)
{
    const std::size_t length = WholeHugePages(size);
    void* mapped = mmap(nullptr, length + kHugePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(mapped);
    char* aligned = reinterpret_cast<char*>(WholeHugePages(reinterpret_cast<std::uintptr_t>(start)));
    if (aligned > start)
        munmap(start, static_cast<std::size_t>(aligned - start));
    char* end = aligned + length;
    const std::size_t tail = static_cast<std::size_t>(start + length + kHugePageSize - end);
    if (tail > 0)
        munmap(end, tail);
    madvise(aligned, length, MADV_HUGEPAGE);
    return aligned;
}

void UnmapLargeBlock(void* block, std::size_t size) noexcept
{
    munmap(block, WholeHugePages(size));
}

} // namespace zrl::detail

namespace zrl {

std::optional<FileFacts> FactsOf(const std::string& path)
{
    struct stat found {};
    if (stat(path.c_str(), &found) != 0)
        return std::nullopt;
    return detail::FactsFrom(found);
}

std::optional<FileFacts> FactsOf(int fd)
{
    struct stat found {};
    if (fstat(fd, &found) != 0)
        return std::nullopt;
    return detail::FactsFrom(found);
}

} // namespace zrl
