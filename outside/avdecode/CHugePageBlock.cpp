/*
 * Maps memory with mmap and hands it out as shared pointers whose deleters know the mapped length.
 * Small requests are mapped and unmapped directly. Huge ones first try CHugeBlockCache, and go
 * back to it when the last owner lets go.
 */
#include "CHugePageBlock.h"

#include "CHugeBlockCache.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t RoundUp(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}

size_t SystemPage()
{
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : 4096;
}

// A huge block that goes to the cache when its last owner lets go.
std::shared_ptr<unsigned char> KeptOnRelease(unsigned char* start, size_t length)
{
    return std::shared_ptr<unsigned char>(start, [length](unsigned char* block) {
        CHugeBlockCache::Instance().Keep(block, length);
    });
}

} // namespace

size_t CHugePageBlock::MappedLength(size_t bytes)
{
    // 1 MiB becomes one huge page of 2 MiB and 3 MiB becomes 4 MiB; with 4096-byte pages, 5000
    // bytes become 8192.
    return RoundUp(bytes, bytes >= HUGE_FROM ? HUGE_PAGE : SystemPage());
}

std::shared_ptr<unsigned char> CHugePageBlock::Allocate(size_t bytes, bool zeroed)
{
    // The upper bound keeps the rounding and the extra huge page from overflowing size_t.
    if (bytes == 0 || bytes > SIZE_MAX / 2 - HUGE_PAGE)
        return nullptr;
    const size_t length = MappedLength(bytes);
    const bool huge = bytes >= HUGE_FROM;
    if (huge) {
        size_t taken = 0;
        if (unsigned char* kept = CHugeBlockCache::Instance().Take(length, taken)) {
            if (zeroed)
                std::memset(kept, 0, bytes);
            // The deleter gets the block's real length, not the one asked for, so that the whole
            // mapping is accounted for later.
            return KeptOnRelease(kept, taken);
        }
    }
    // A huge block is cut out of a mapping one huge page longer, so that it starts on one.
    const size_t mapped = huge ? length + HUGE_PAGE : length;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    unsigned char* start = static_cast<unsigned char*>(raw);
    if (huge) {
        // With raw at 5 MiB and length 4 MiB, 6 MiB are mapped: the block starts at 6 MiB, and 1
        // MiB is unmapped before it and 1 MiB after it.
        const uintptr_t at = reinterpret_cast<uintptr_t>(raw);
        unsigned char* aligned = start + (RoundUp(at, HUGE_PAGE) - at);
        const size_t head = static_cast<size_t>(aligned - start);
        if (head > 0)
            munmap(start, head);
        if (mapped - head > length)
            munmap(aligned + length, mapped - head - length);
        start = aligned;
#ifdef MADV_HUGEPAGE
        // Advice the kernel refuses changes nothing.
        madvise(start, length, MADV_HUGEPAGE);
#endif
        return KeptOnRelease(start, length);
    }
    return std::shared_ptr<unsigned char>(start, [length](unsigned char* block) {
        munmap(block, length);
    });
}
