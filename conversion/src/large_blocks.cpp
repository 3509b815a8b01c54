/*
 * Picks heap or mapped memory by size, so FreeBlock must get the allocated size to take the same
 * branch.
 */
#include "large_blocks.h"

#include "system.h"

#include <new>

namespace zrl::detail {

void* AllocateBlock(std::size_t size)
{
    if (size < kMappedBlockSize)
        return ::operator new(size);
    void* block = MapLargeBlock(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void FreeBlock(void* block, std::size_t size) noexcept
{
    if (size < kMappedBlockSize)
        ::operator delete(block);
    else
        UnmapLargeBlock(block, size);
}

} // namespace zrl::detail
