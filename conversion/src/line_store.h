#pragma once
// Where a line list keeps its lines: their views in order, and the blocks
// that hold their bytes.

#include "large_blocks.h"
#include "text_arena.h"

#include <string_view>
#include <vector>

namespace zrl::detail {

struct LineStore {
    using Views = std::vector<std::string_view, BlockAllocator<std::string_view>>;

    Views lines;
    TextArena texts;
};

} // namespace zrl::detail
