#include "input_descriptor.h"

#include "conversion/errors.h"
#include "conversion/file_facts.h"
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    const std::optional<FileFacts> facts = FactsOf(fd_);
    if (!facts)
        throw EFOpenError(name_, errno);
    if (facts->kind == FileFacts::Kind::Folder)
        throw EFOpenError(name_, EISDIR);
    if (facts->kind != FileFacts::Kind::Regular)
        return;
    sizeLeft_ = static_cast<std::size_t>(facts->size - std::min(PositionOf(fd_), facts->size));
    // Only a file that says it is empty may have more to give later, and the
    // files of /proc say so: it is read without waiting.
    if (facts->size == 0)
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
    if (endedByNul_)
        return 0;
    for (;;) {
        const std::int64_t got = ReadSome(fd_, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EFOpenError(name_, errno);
        // What follows a NUL byte is never a line, and a stream such as
        // /dev/zero may never end.
        const void* nul = std::memchr(bytes, '\0', static_cast<std::size_t>(got));
        endedByNul_ = nul != nullptr;
        return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : static_cast<std::size_t>(got);
    }
}

} // namespace zrl::detail
