// The large blocks on Windows: plain allocations, since Windows gives large
// pages only to programs that hold the privilege to lock memory.

#include "large_blocks.h"

#include <new>

namespace zrl::detail {

void* AllocateBlock(std::size_t size)
{
    return ::operator new(size);
}

void FreeBlock(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

} // namespace zrl::detail
