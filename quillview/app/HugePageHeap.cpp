#include "HugePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

const std::uintptr_t HUGE_PAGE = 2u << 20;
// Below the allocator's mmap threshold (128 KiB by default): served from the heap's top.
const std::size_t PROBE_BLOCK = 64u << 10;
const int MAX_PROBES = 64;

} // namespace

bool HugePageHeap::Reserve(std::size_t bytes)
{
    // The pad applies to every growth and to what a trim keeps, so the advised range is not
    // given back and taken again as small pages.
    if (mallopt(M_TOP_PAD, static_cast<int>(bytes)) != 1)
        return false;
    char* const before = static_cast<char*>(sbrk(0));
    void* blocks[MAX_PROBES];
    int count = 0;
    while (count < MAX_PROBES && static_cast<char*>(sbrk(0)) == before)
        blocks[count++] = std::malloc(PROBE_BLOCK);
    const bool grew = static_cast<char*>(sbrk(0)) != before;
    for (int i = 0; i < count; ++i)
        std::free(blocks[i]);
    // The frees trim the top back to the pad: the heap ends where it ends now.
    char* const after = static_cast<char*>(sbrk(0));
    if (!grew || after <= before)
        return false;
    const std::uintptr_t from =
        (reinterpret_cast<std::uintptr_t>(before) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after) & ~(HUGE_PAGE - 1);
    if (to <= from)
        return false;
    return madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
}
