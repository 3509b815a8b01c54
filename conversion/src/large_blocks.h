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

// Elements of a container in blocks of AllocateBlock: a list of many short
// lines then takes a few large pages, not thousands of small ones.
template <class T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(AllocateBlock(count * sizeof(T))); }
    void deallocate(T* elements, std::size_t count) noexcept { FreeBlock(elements, count * sizeof(T)); }

    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) = default;
};

} // namespace zrl::detail
