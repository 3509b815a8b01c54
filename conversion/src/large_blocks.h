#pragma once
// Memory for the large blocks of a line list: the bytes of a record and the
// room for the lines it is given.

#include <cstddef>

namespace zrl::detail {

// Blocks from this size on are mapped by the system in its largest pages
// (MapLargeBlock); smaller ones come from the heap.
inline constexpr std::size_t kMappedBlockSize = 256 << 10;

// size bytes of writable memory. Raises std::bad_alloc.
void* AllocateBlock(std::size_t size);

// Gives back a block of AllocateBlock with the size it was asked for.
void FreeBlock(void* block, std::size_t size) noexcept;

} // namespace zrl::detail
