#pragma once
// Storage for texts that must stay where they are: blocks that are never
// moved or freed while the arena lives, so views of the texts stay valid
// however many more are kept.

#include "bytes.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace zrl::detail {

class TextArena {
public:
    // Copies s into the arena and returns a view of the copy.
    std::string_view Keep(std::string_view s);

    // Copies the parts into the arena one after another and returns a view
    // of the copy.
    std::string_view Keep(std::span<const std::string_view> parts);

private:
    // size bytes of the arena's, not yet written.
    char* Room(std::size_t size);

    std::vector<Bytes> blocks_;
    char* free_ = nullptr;
    std::size_t freeSize_ = 0;
    std::size_t nextBlockSize_ = kFirstBlockSize;

    static constexpr std::size_t kFirstBlockSize = 4096;
    static constexpr std::size_t kLargestBlockSize = 2 << 20;
};

} // namespace zrl::detail
