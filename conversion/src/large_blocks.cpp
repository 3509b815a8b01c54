#include "large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace zrl::detail {

namespace {

constexpr std::size_t kHugePageSize = 2 << 20;

std::size_t WholeHugePages(std::size_t size)
{
    return (size + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

// A mapping of length bytes that starts on a huge page boundary: a larger
// mapping is made and its ends cut off.
char* MapAligned(std::size_t length)
{
    void* mapped = mmap(nullptr, length + kHugePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* start = static_cast<char*>(mapped);
    char* aligned = reinterpret_cast<char*>(WholeHugePages(reinterpret_cast<std::uintptr_t>(start)));
    if (aligned > start)
        munmap(start, static_cast<std::size_t>(aligned - start));
    char* end = aligned + length;
    const std::size_t tail = static_cast<std::size_t>(start + length + kHugePageSize - end);
    if (tail > 0)
        munmap(end, tail);
    return aligned;
}

} // namespace

void* AllocateBlock(std::size_t size)
{
    if (size < kMappedBlockSize)
        return ::operator new(size);
    const std::size_t length = WholeHugePages(size);
    char* block = MapAligned(length);
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void FreeBlock(void* block, std::size_t size) noexcept
{
    if (size < kMappedBlockSize)
        ::operator delete(block);
    else
        munmap(block, WholeHugePages(size));
}

} // namespace zrl::detail
