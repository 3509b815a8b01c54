#include "input_descriptor.h"

#include "conversion/errors.h"
#include "system.h"

#include <algorithm>
#include <cerrno>

namespace zrl::detail {

InputDescriptor::InputDescriptor(int fd, std::string name) : fd_(fd), name_(std::move(name))
{
    Examine();
}

InputDescriptor::InputDescriptor(const std::string& path) : fd_(OpenToRead(path)), name_(path), opened_(true)
{
    if (fd_ < 0)
        throw EFOpenError(name_, errno);
    try {
        Examine();
    } catch (...) {
        CloseFile(fd_);
        throw;
    }
}

void InputDescriptor::Examine()
{
    FileStatus status;
    if (!StatusOf(fd_, status))
        throw EFOpenError(name_, errno);
    if (status.kind == FileStatus::Kind::Folder)
        throw EFOpenError(name_, EISDIR);
    if (status.kind != FileStatus::Kind::Regular)
        return;
    sizeLeft_ = static_cast<std::size_t>(status.size - std::min(PositionOf(fd_), status.size));
    // Only a file that says it is empty may have more to give later, and the
    // files of /proc say so: it is read without waiting.
    if (status.size == 0)
        flagsToRestore_ = ReadWithoutWaiting(fd_);
}

InputDescriptor::~InputDescriptor()
{
    if (opened_)
        CloseFile(fd_);
    else
        ReadAsBefore(fd_, flagsToRestore_);
}

std::size_t InputDescriptor::Read(char* bytes, std::size_t size)
{
    for (;;) {
        const std::int64_t got = ReadSome(fd_, bytes, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw EFOpenError(name_, errno);
    }
}

} // namespace zrl::detail
