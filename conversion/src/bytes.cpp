#include "bytes.h"

#include "input_descriptor.h"
#include "large_blocks.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace zrl::detail {

namespace {
// What a pipe or a device is first read into; the block doubles as it fills.
constexpr std::size_t kFirstReadSize = 1 << 16;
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
// at a NUL byte, which ends the contents.
Bytes Bytes::Read(int fd, const std::string& name)
{
    InputDescriptor input(fd, name);
    const std::optional<std::size_t> size = input.SizeLeft();
    Bytes bytes(size ? *size + 1 : kFirstReadSize, 0);
    for (;;) {
        if (bytes.size_ == bytes.capacity_)
            bytes.Reserve(bytes.capacity_ * 2);
        const std::size_t got = input.Read(bytes.data_ + bytes.size_, bytes.capacity_ - bytes.size_);
        if (got == 0)
            break;
        // A NUL byte ends the contents: what follows it is never a line,
        // and a stream such as /dev/zero may never end.
        const bool ended = std::memchr(bytes.data_ + bytes.size_, '\0', got) != nullptr;
        bytes.size_ += got;
        if (ended)
            break;
    }
    return bytes;
}

} // namespace zrl::detail
