#include "CHugePageBlock.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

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

// Huge blocks let go of, kept for the next ones: memory that a process has written once costs
// no faults when written again, while a fresh block's first writes fault and have the system
// clear (and, in a virtual machine, often back) every page, which was most of a new stream's
// time to its first picture. The kernel may take their pages back meanwhile (MADV_FREE).
class BlockCache
{
public:
    static BlockCache& Instance()
    {
        // Never destroyed: blocks may be let go of while the process exits.
        static BlockCache* cache = new BlockCache();
        return *cache;
    }

    // The smallest kept block of at least `length`, and at most twice it; null when none.
    unsigned char* Take(size_t length, size_t& taken)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        size_t best = m_blocks.size();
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

    // Keeps the block, giving back the oldest kept ones beyond the limit.
    void Keep(unsigned char* start, size_t length)
    {
        if (length > CHugePageBlock::CACHE_LIMIT) {
            munmap(start, length);
            return;
        }
#ifdef MADV_FREE
        madvise(start, length, MADV_FREE);
#endif
        std::vector<Block> released;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            while (m_bytes + length > CHugePageBlock::CACHE_LIMIT) {
                released.push_back(m_blocks.front());
                m_bytes -= m_blocks.front().length;
                m_blocks.erase(m_blocks.begin());
            }
            m_blocks.push_back({start, length});
            m_bytes += length;
        }
        for (const Block& block : released)
            munmap(block.start, block.length);
    }

private:
    struct Block {
        unsigned char* start;
        size_t length;
    };
    std::mutex m_lock;
    std::vector<Block> m_blocks; // oldest first
    size_t m_bytes = 0;
};

std::shared_ptr<unsigned char> KeptOnRelease(unsigned char* start, size_t length)
{
    return std::shared_ptr<unsigned char>(start, [length](unsigned char* block) {
        BlockCache::Instance().Keep(block, length);
    });
}

} // namespace

size_t CHugePageBlock::MappedLength(size_t bytes)
{
    return RoundUp(bytes, bytes >= HUGE_FROM ? HUGE_PAGE : SystemPage());
}

std::shared_ptr<unsigned char> CHugePageBlock::Allocate(size_t bytes, bool zeroed)
{
    if (bytes == 0 || bytes > SIZE_MAX / 2 - HUGE_PAGE)
        return nullptr;
    const size_t length = MappedLength(bytes);
    const bool huge = bytes >= HUGE_FROM;
    if (huge) {
        size_t taken = 0;
        if (unsigned char* kept = BlockCache::Instance().Take(length, taken)) {
            if (zeroed)
                std::memset(kept, 0, bytes);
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
