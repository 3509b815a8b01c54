#include "text_arena.h"

#include <algorithm>
#include <cstring>

namespace zrl::detail {

std::string_view TextArena::Keep(std::string_view s)
{
    if (s.empty())
        return {};
    if (s.size() > freeSize_) {
        // A long text gets a block of its own, so that the free tail of the
        // current block is not wasted on it.
        if (s.size() > kLargestBlockSize / 4) {
            blocks_.push_back(Bytes::Copy(s));
            return {blocks_.back().data(), s.size()};
        }
        const std::size_t size = std::max(nextBlockSize_, s.size());
        blocks_.emplace_back(size);
        free_ = blocks_.back().data();
        freeSize_ = size;
        if (nextBlockSize_ < kLargestBlockSize)
            nextBlockSize_ *= 2;
    }
    char* copy = free_;
    std::memcpy(copy, s.data(), s.size());
    free_ += s.size();
    freeSize_ -= s.size();
    return {copy, s.size()};
}

void TextArena::Clear()
{
    blocks_.clear();
    free_ = nullptr;
    freeSize_ = 0;
    nextBlockSize_ = kFirstBlockSize;
}

} // namespace zrl::detail
