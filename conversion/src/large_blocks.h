#pragma once
// Memory for the large blocks of a line list: the bytes of a record and the
// room for the lines it is given.

#include <cstddef>

namespace zrl::detail {

// Blocks from this size on are mapped in whole 2 MiB pages, which the system
// is asked to back with huge pages: one fault and one zeroing per 2 MiB
// instead of one per 4 KiB, which on a virtual machine makes reading a large
// record several times faster. Smaller ones come from the heap.
inline constexpr std::size_t kMappedBlockSize = 256 << 10;

// size bytes of writable memory. Raises std::bad_alloc.
void* AllocateBlock(std::size_t size);

// Gives back a block of AllocateBlock with the size it was asked for.
void FreeBlock(void* block, std::size_t size) noexcept;

} // namespace zrl::detail
