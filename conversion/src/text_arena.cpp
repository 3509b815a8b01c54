#include "text_arena.h"

#include "joined_parts.h"

#include <algorithm>
#include <cstring>

namespace zrl::detail {

std::string_view TextArena::Keep(std::string_view s)
{
    if (s.empty())
        return {};
    char* copy = Room(s.size());
    std::memcpy(copy, s.data(), s.size());
    return {copy, s.size()};
}

std::string_view TextArena::Keep(std::span<const std::string_view> parts)
{
    const std::size_t size = JoinedSize(parts);
    if (size == 0)
        return {};
    char* const copy = Room(size);
    CopyJoined(parts, copy);
    return {copy, size};
}

char* TextArena::Room(std::size_t size)
{
    // A long text gets a block of its own, so that the free tail of the
    // current block is not wasted on it.
    if (size > kLargestBlockSize / 4) {
        blocks_.emplace_back(size);
        return blocks_.back().data();
    }
    if (size > freeSize_) {
        const std::size_t blockSize = std::max(nextBlockSize_, size);
        blocks_.emplace_back(blockSize);
        free_ = blocks_.back().data();
        freeSize_ = blockSize;
        if (nextBlockSize_ < kLargestBlockSize)
            nextBlockSize_ *= 2;
    }
    char* room = free_;
    free_ += size;
    freeSize_ -= size;
    return room;
}

} // namespace zrl::detail
