#include "spool_file.h"

#include "conversion/errors.h"
#include "conversion/result_file.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace zrl::detail {

namespace {

std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// Copies what is left of from into to by reading and writing, for a target
// that sendfile cannot write (one opened to append, say).
void CopyByWriting(int from, off_t offset, int to, const std::string& name)
{
    constexpr std::size_t kPieceSize = 256 << 10;
    const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
    for (;;) {
        const ssize_t got = pread(from, piece.get(), kPieceSize, offset);
        if (got == 0)
            return;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EFWriteError(name, errno);
        }
        offset += got;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = write(to, piece.get() + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno != EINTR)
                throw EFWriteError(name, errno);
            done += written > 0 ? written : 0;
        }
    }
}

} // namespace

SpoolFile::SpoolFile() : name_(TemporaryFolder() + std::string(kTemporaryFileNote))
{
    const std::string folder = TemporaryFolder();
    fd_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: a named one, removed at once.
        std::string path = folder + "/.zrlconv-spool-XXXXXX";
        fd_ = mkostemp(path.data(), O_CLOEXEC);
        if (fd_ >= 0)
            unlink(path.c_str());
    }
    if (fd_ < 0)
        throw EFCreateError(name_, errno);
}

SpoolFile::~SpoolFile()
{
    close(fd_);
}

void SpoolFile::CopyTo(int fd, const std::string& name) const
{
    off_t offset = 0;
    for (;;) {
        const ssize_t sent = sendfile(fd, fd_, &offset, 1 << 30);
        if (sent == 0)
            return;
        if (sent > 0 || errno == EINTR)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            throw EFWriteError(name, errno);
        CopyByWriting(fd_, offset, fd, name);
        return;
    }
}

} // namespace zrl::detail
