#include "bytes.h"

#include "conversion/errors.h"
#include "large_blocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace zrl::detail {

namespace {
// What a pipe or a device is first read into; the block doubles as it fills.
constexpr std::size_t kFirstReadSize = 1 << 16;

// A file read without waiting: a regular file that has nothing to give at
// once, such as /proc/kmsg, says so instead of holding the reader until the
// system has more to tell. The descriptor's flags come back as they were.
class NoWaiting {
public:
    explicit NoWaiting(int fd) : fd_(fd), flags_(fcntl(fd, F_GETFL))
    {
        if (flags_ >= 0)
            fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
    }
    ~NoWaiting()
    {
        if (flags_ >= 0)
            fcntl(fd_, F_SETFL, flags_);
    }
    NoWaiting(const NoWaiting&) = delete;
    NoWaiting& operator=(const NoWaiting&) = delete;

private:
    int fd_;
    int flags_;
};
} // namespace

Bytes::Bytes(std::size_t capacity, std::size_t size)
    : data_(static_cast<char*>(AllocateBlock(std::max<std::size_t>(capacity, 1)))),
      capacity_(std::max<std::size_t>(capacity, 1)), size_(size)
{
}

Bytes Bytes::Allocate(std::size_t size)
{
    return Bytes(size, size);
}

Bytes Bytes::Copy(std::string_view text)
{
    Bytes bytes(text.size(), text.size());
    if (!text.empty())
        std::memcpy(bytes.data_, text.data(), text.size());
    return bytes;
}

Bytes::Bytes(Bytes&& other) noexcept : data_(other.data_), capacity_(other.capacity_), size_(other.size_)
{
    other.data_ = nullptr;
    other.capacity_ = 0;
    other.size_ = 0;
}

Bytes::~Bytes()
{
    if (data_)
        FreeBlock(data_, capacity_);
}

void Bytes::Reserve(std::size_t capacity)
{
    Bytes grown(capacity, size_);
    std::memcpy(grown.data_, data_, size_);
    std::swap(data_, grown.data_);
    std::swap(capacity_, grown.capacity_);
}

// A regular file is read into a block of its size, one byte more so that its
// end is seen at once; a pipe or a device into a block that doubles as it
// fills. Pages that are never written are never made present. Reading stops
// at a NUL byte, which ends the contents. A regular file that would keep its
// reader waiting is not one to read.
Bytes Bytes::Read(int fd, const std::string& name)
{
    struct stat status {};
    if (fstat(fd, &status) != 0)
        throw EFOpenError(name, errno);
    if (S_ISDIR(status.st_mode))
        throw EFOpenError(name, EISDIR);
    std::size_t capacity = kFirstReadSize;
    std::optional<NoWaiting> noWaiting;
    if (S_ISREG(status.st_mode)) {
        // Only a file that says it is empty may have more to give later:
        // the files of /proc say so.
        if (status.st_size == 0)
            noWaiting.emplace(fd);
        const off_t standsAt = std::max<off_t>(lseek(fd, 0, SEEK_CUR), 0);
        capacity = static_cast<std::size_t>(std::max<off_t>(status.st_size - standsAt, 0)) + 1;
    }
    Bytes bytes(capacity, 0);
    for (;;) {
        if (bytes.size_ == bytes.capacity_)
            bytes.Reserve(bytes.capacity_ * 2);
        const ssize_t got = read(fd, bytes.data_ + bytes.size_, bytes.capacity_ - bytes.size_);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EFOpenError(name, errno);
        }
        // A NUL byte ends the contents: what follows it is never a line,
        // and a stream such as /dev/zero may never end.
        const bool ended = std::memchr(bytes.data_ + bytes.size_, '\0', static_cast<std::size_t>(got)) != nullptr;
        bytes.size_ += static_cast<std::size_t>(got);
        if (ended)
            break;
    }
    return bytes;
}

} // namespace zrl::detail
