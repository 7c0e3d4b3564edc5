// Blocks for pictures and other large buffers that a fresh decoder writes at once, mapped
// straight from the system and advised onto huge pages where it gives them. A new block's first
// writes then fault once per 2 MiB rather than once per 4 KiB page, which is most of a new
// stream's time to its first picture where faults are dear; and its bytes come zeroed from the
// system, so nobody writes them to clear them.
#pragma once

#include <cstddef>
#include <memory>

class CHugePageBlock
{
public:
    static constexpr size_t HUGE_PAGE = size_t(2) << 20;
    // From this size on a block is laid on whole huge pages: it starts on one, and its length
    // is rounded up to them (bytes past the asked length are never touched by a caller that
    // keeps within it, so they cost memory only on the last huge page it writes).
    static constexpr size_t HUGE_FROM = size_t(1) << 20;

    // A zeroed block of at least `bytes` (not 0), given back to the system when its last
    // owner lets go; null when the system refuses.
    static std::shared_ptr<unsigned char> Allocate(size_t bytes);
    // The length Allocate maps for `bytes`.
    static size_t MappedLength(size_t bytes);
};
