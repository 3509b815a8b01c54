#include "large_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace zrl::detail {

namespace {

constexpr std::size_t kHugePageSize = 2 << 20;

std::size_t WholeHugePages(std::size_t size)
{
    return (size + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

// Whether size bytes fit in the memory that is free now. Where they do not,
// nothing is made present ahead of use: the system could only stop the
// process for it, while a failed allocation can be reported.
bool FitsInFreeMemory(std::size_t size)
{
    const long freePages = sysconf(_SC_AVPHYS_PAGES);
    return freePages > 0 && size / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) < static_cast<std::size_t>(freePages);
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
    if (FitsInFreeMemory(length))
        madvise(block, length, MADV_POPULATE_WRITE);
    return block;
}

void FreeBlock(void* block, std::size_t size) noexcept
{
    if (size < kMappedBlockSize)
        ::operator delete(block);
    else
        munmap(block, WholeHugePages(size));
}

void TrimBlock(void* block, std::size_t size, std::size_t used) noexcept
{
    if (size < kMappedBlockSize)
        return;
    const std::size_t kept = WholeHugePages(used);
    const std::size_t length = WholeHugePages(size);
    if (kept < length)
        madvise(static_cast<char*>(block) + kept, length - kept, MADV_DONTNEED);
}

} // namespace zrl::detail
