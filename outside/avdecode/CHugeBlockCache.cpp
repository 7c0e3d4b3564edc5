/*
 * Keeps released mappings in a list ordered by age, with their total in m_bytes; one mutex guards
 * both. Take removes a block, so its ownership passes to the caller, and Keep brings it back.
 */
#include "CHugeBlockCache.h"

#include "CHugePageBlock.h"

#include <sys/mman.h>

CHugeBlockCache& CHugeBlockCache::Instance()
{
    static CHugeBlockCache* cache = new CHugeBlockCache(CHugePageBlock::CACHE_LIMIT);
    return *cache;
}

CHugeBlockCache::CHugeBlockCache(size_t limit) : m_limit(limit) {}

unsigned char* CHugeBlockCache::Take(size_t length, size_t& taken)
{
    std::lock_guard<std::mutex> guard(m_lock);
    size_t best = m_blocks.size();
    // Best fit within a factor of two: for 6 MiB, kept blocks of 8 and 12 MiB qualify and 8 wins,
    // while 14 MiB is refused as too wasteful.
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const size_t have = m_blocks[i].length;
        if (have >= length && have / 2 <= length &&
            (best == m_blocks.size() || have < m_blocks[best].length))
            best = i;
    }
    if (best == m_blocks.size())
        return nullptr;
    unsigned char* start = m_blocks[best].start;
    taken = m_blocks[best].length;
    m_bytes -= taken;
    m_blocks.erase(m_blocks.begin() + static_cast<long>(best));
    return start;
}

void CHugeBlockCache::Keep(unsigned char* start, size_t length)
{
    // The eviction loop below relies on this check: with length within the limit, it stops at the
    // latest when the list is empty.
    if (length > m_limit) {
        munmap(start, length);
        return;
    }
#ifdef MADV_FREE
    madvise(start, length, MADV_FREE);
#endif
    std::vector<Block> released;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        while (m_bytes + length > m_limit) {
            released.push_back(m_blocks.front());
            m_bytes -= m_blocks.front().length;
            m_blocks.erase(m_blocks.begin());
        }
        m_blocks.push_back({start, length});
        m_bytes += length;
    }
    // Unmapped outside the lock: other threads' blocks come and go meanwhile.
    for (const Block& block : released)
        munmap(block.start, block.length);
}
