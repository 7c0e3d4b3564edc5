// Blocks for pictures and other large buffers that a fresh decoder writes at once, mapped
// straight from the system and advised onto huge pages where it gives them. A new block's first
// writes then fault once per 2 MiB rather than once per 4 KiB page, which is most of a new
// stream's time to its first picture where faults are dear; and its bytes come zeroed from the
// system, so nobody writes them to clear them. Huge blocks let go of are kept for the next
// ones, whose writes then fault nothing at all.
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

    // Huge blocks let go of are kept up to this many bytes in all for the next ones.
    static constexpr size_t CACHE_LIMIT = size_t(128) << 20;

    // A block of at least `bytes` (not 0), zeroed unless `zeroed` is false (its bytes are then
    // whatever an earlier owner left); null when the system refuses. When its last owner lets
    // go, a huge block is kept for a later one, a smaller one goes back to the system.
    static std::shared_ptr<unsigned char> Allocate(size_t bytes, bool zeroed = true);
    // The length Allocate maps for `bytes`.
    static size_t MappedLength(size_t bytes);
};
