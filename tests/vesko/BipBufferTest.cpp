/*
 * Tests the ring that hands out contiguous blocks: Reserve grants room, Commit keeps all or none
 * of it, and Release frees the oldest bytes. One test runs a long pseudo-random mix of these calls
 * against a model of the stored blocks; the others pin down exact grants and buffer sizes. Each
 * Reserve that is followed by further ring calls is closed by a Commit, with 0 when the room is
 * not used.
 */
#include "CBipBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

// Blocks stay contiguous and come back in order while the ring wraps around many times.
TEST(BipBuffer, BlocksSurviveWrappingInOrder)
{
    CBipBuffer ring;
    ASSERT_TRUE(ring.Resize(10000));
    // Sizes round up to pages of 4096 bytes: 10000 needs three.
    ASSERT_EQ(ring.GetSize(), 12288);

    struct Stored {
        unsigned char* at;
        int length;
        unsigned char fill;
    };
    std::deque<Stored> stored;
    // The fixed seed makes every run repeat the same lengths and releases, so a failure can be
    // reproduced.
    unsigned seed = 7;
    int refused = 0;
    for (int step = 0; step < 5000; ++step) {
        seed = seed * 1103515245u + 12345u;
        const int length = 1 + static_cast<int>((seed >> 8) % 3000);
        unsigned char* block = nullptr;
        if (ring.Reserve(length, &block) >= length) {
            ring.Commit(length);
            const unsigned char fill = static_cast<unsigned char>(step);
            std::memset(block, fill, static_cast<size_t>(length));
            // The new block must lie wholly before or wholly after each block not yet released.
            for (const Stored& s : stored)
                ASSERT_TRUE(block + length <= s.at || s.at + s.length <= block) << "overlap";
            stored.push_back({block, length, fill});
        } else {
            ++refused;
            ring.Commit(0);
        }
        // Consume the oldest block now and then, checking that it is intact.
        if (!stored.empty() && (seed >> 4) % 3 != 0) {
            const Stored s = stored.front();
            stored.pop_front();
            for (int i = 0; i < s.length; ++i)
                ASSERT_EQ(s.at[i], s.fill);
            ring.Release(s.length);
        }
    }
    // Without a refusal the run would not have reached the full ring.
    EXPECT_GT(refused, 0);
}

TEST(BipBuffer, FullRingGrantsLessThanAsked)
{
    CBipBuffer ring;
    ASSERT_TRUE(ring.Resize(4096));
    unsigned char* block = nullptr;
    ASSERT_EQ(ring.Reserve(3000, &block), 3000);
    ring.Commit(3000);
    EXPECT_EQ(ring.Reserve(2000, &block), 1096) << "the room after the stored data";
    ring.Commit(0);
    // The data left lies at 2000 to 3000, with 2000 bytes free before it and 1096 after it.
    ring.Release(2000);
    // More room before the data than after it: the block starts at offset 0.
    EXPECT_EQ(ring.Reserve(5000, &block), 2000);
    EXPECT_EQ(block, ring.GetBuffer());
}

TEST(BipBuffer, SizesArePagesAndCappedAtTheLimit)
{
    struct Case {
        long long requested;
        int size;
    };
    // 51200 is 12.5 pages and becomes 13, while the 1920 x 1080 picture is exactly 2025 pages and
    // stays as it is.
    const Case cases[] = {
        {0, 0},
        {-5, 0},
        {1, 4096},
        {51200, 53248},
        {1920LL * 1080 * 4, 8294400},
        {4LL * 65535 * 65535, CBipBuffer::MAX_SIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        CBipBuffer ring;
        ASSERT_TRUE(ring.Resize(c.requested));
        EXPECT_EQ(ring.GetSize(), c.size);
        EXPECT_EQ(ring.GetBuffer() != nullptr, c.size > 0);
    }
}
