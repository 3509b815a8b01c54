#pragma once
// Memory for the large blocks of a line list: the bytes of a record, the
// views of its lines and the storage of the lines it is given.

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

// Places large arrays, such as the line views of a long record, in blocks.
template <class T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace zrl::detail
