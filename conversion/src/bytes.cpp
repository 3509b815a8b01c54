/*
 * Owns a movable block of bytes that comes either from AllocateBlock or from operator new, and
 * fromHeap_ records which, so the destructor frees it the matching way. Every capacity is raised
 * to at least one byte, so a block always has storage.
 */
#include "bytes.h"

#include "large_blocks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace zrl::detail {

Bytes::Bytes(std::size_t capacity)
    : data_(static_cast<char*>(AllocateBlock(std::max<std::size_t>(capacity, 1)))),
      capacity_(std::max<std::size_t>(capacity, 1))
{
}

Bytes Bytes::Copy(std::string_view text)
{
    Bytes bytes(text.size());
    if (!text.empty())
        std::memcpy(bytes.data_, text.data(), text.size());
    return bytes;
}

Bytes Bytes::FromHeap(std::size_t capacity)
{
    capacity = std::max<std::size_t>(capacity, 1);
    return Bytes(static_cast<char*>(::operator new(capacity)), capacity, true);
}

Bytes::Bytes(char* data, std::size_t capacity, bool fromHeap)
    : data_(data), capacity_(capacity), fromHeap_(fromHeap)
{
}

// The source is left with a null pointer, so its destructor returns at once.
Bytes::Bytes(Bytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      fromHeap_(other.fromHeap_)
{
}

// Swapping hands this object's old block to other, and other's destructor frees it by its own
// fromHeap_ flag.
Bytes& Bytes::operator=(Bytes&& other) noexcept
{
    std::swap(data_, other.data_);
    std::swap(capacity_, other.capacity_);
    std::swap(fromHeap_, other.fromHeap_);
    return *this;
}

Bytes::~Bytes()
{
    if (!data_)
        return;
    if (fromHeap_)
        ::operator delete(data_);
    else
        FreeBlock(data_, capacity_);
}

void Bytes::Grow(std::size_t capacity, std::size_t kept)
{
    // If this allocation throws, *this is untouched; kept must not exceed either capacity.
    Bytes grown(capacity);
    std::memcpy(grown.data_, data_, kept);
    *this = std::move(grown);
}

} // namespace zrl::detail
