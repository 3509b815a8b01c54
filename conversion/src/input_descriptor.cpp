#include "input_descriptor.h"

#include "conversion/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zrl::detail {

InputDescriptor::InputDescriptor(int fd, std::string name) : fd_(fd), name_(std::move(name))
{
    Examine();
}

InputDescriptor::InputDescriptor(const std::string& path)
    : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)), name_(path), opened_(true)
{
    if (fd_ < 0)
        throw EFOpenError(name_, errno);
    try {
        Examine();
    } catch (...) {
        close(fd_);
        throw;
    }
}

void InputDescriptor::Examine()
{
    struct stat status {};
    if (fstat(fd_, &status) != 0)
        throw EFOpenError(name_, errno);
    if (S_ISDIR(status.st_mode))
        throw EFOpenError(name_, EISDIR);
    if (!S_ISREG(status.st_mode))
        return;
    const off_t standsAt = std::max<off_t>(lseek(fd_, 0, SEEK_CUR), 0);
    sizeLeft_ = static_cast<std::size_t>(std::max<off_t>(status.st_size - standsAt, 0));
    // Only a file that says it is empty may have more to give later, and the
    // files of /proc say so: one such as /proc/kmsg would hold its reader
    // until the system has something to tell. It is read without waiting.
    if (status.st_size == 0) {
        const int flags = fcntl(fd_, F_GETFL);
        if (flags >= 0 && fcntl(fd_, F_SETFL, flags | O_NONBLOCK) == 0)
            flagsToRestore_ = flags;
    }
}

InputDescriptor::~InputDescriptor()
{
    if (opened_)
        close(fd_);
    else if (flagsToRestore_ >= 0)
        fcntl(fd_, F_SETFL, flagsToRestore_);
}

std::size_t InputDescriptor::Read(char* bytes, std::size_t size)
{
    for (;;) {
        const ssize_t got = read(fd_, bytes, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw EFOpenError(name_, errno);
    }
}

} // namespace zrl::detail
