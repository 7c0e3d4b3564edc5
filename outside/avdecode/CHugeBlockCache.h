// Huge blocks let go of, kept for the next ones: memory that a process has written once costs
// no faults when written again, while a fresh block's first writes fault and have the system
// clear (and, in a virtual machine, often back) every page, which was most of a new stream's
// time to its first picture. The kernel may take the pages of kept blocks back meanwhile
// (MADV_FREE); kept blocks past the limit go back to the system, the oldest first.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

class CHugeBlockCache
{
public:
    // The process's cache; never destroyed, as blocks may be let go of while the process exits.
    static CHugeBlockCache& Instance();

    explicit CHugeBlockCache(size_t limit);
    CHugeBlockCache(const CHugeBlockCache&) = delete;
    CHugeBlockCache& operator=(const CHugeBlockCache&) = delete;

    // The smallest kept block of at least `length` bytes and at most twice as long, its own
    // length in `taken`; null when none is kept.
    unsigned char* Take(size_t length, size_t& taken);
    // Keeps the mapping of `length` bytes at `start`, or unmaps it when it is over the limit.
    void Keep(unsigned char* start, size_t length);

private:
    struct Block {
        unsigned char* start;
        size_t length;
    };

    const size_t m_limit;
    std::mutex m_lock;
    std::vector<Block> m_blocks; // oldest first
    size_t m_bytes = 0;
};
