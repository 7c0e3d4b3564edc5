#include "CAvFramePool.h"
#include "CHugeBlockCache.h"
#include "CHugePageBlock.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool AllZero(const unsigned char* bytes, size_t n)
{
    return std::all_of(bytes, bytes + n, [](unsigned char b) { return b == 0; });
}

// A decoder context that takes its pictures from `pool`, not opened: get_buffer2 is what the
// decoder calls for each picture.
struct PoolContext {
    explicit PoolContext(CAvFramePool& pool)
        : context(avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264)))
    {
        pool.Attach(context);
    }
    ~PoolContext() { avcodec_free_context(&context); }

    AVFrame* Picture(int width, int height)
    {
        AVFrame* frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = width;
        frame->height = height;
        context->width = width;
        context->height = height;
        context->pix_fmt = AV_PIX_FMT_YUV420P;
        if (context->get_buffer2(context, frame, 0) < 0)
            av_frame_free(&frame);
        return frame;
    }

    AVCodecContext* context;
};

// The bytes a picture's planes span, from its first plane's start.
size_t Span(const AVFrame* frame)
{
    size_t end = 0;
    const int rows[3] = {frame->height, (frame->height + 1) / 2, (frame->height + 1) / 2};
    for (int i = 0; i < 3; ++i)
        end = std::max(end, static_cast<size_t>(frame->data[i] - frame->data[0]) +
                                static_cast<size_t>(frame->linesize[i]) * rows[i]);
    return end;
}

} // namespace

TEST(HugePageBlock, BlocksAreZeroedWritableAndHugeOnesStartOnAHugePage)
{
    const size_t sizes[] = {1, 4097, CHugePageBlock::HUGE_FROM - 1, CHugePageBlock::HUGE_FROM,
                            3 * CHugePageBlock::HUGE_PAGE + 1};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        std::shared_ptr<unsigned char> block = CHugePageBlock::Allocate(size);
        ASSERT_TRUE(block);
        EXPECT_TRUE(AllZero(block.get(), size));
        std::memset(block.get(), 0xA5, size);
        EXPECT_EQ(block.get()[size - 1], 0xA5);
        EXPECT_GE(CHugePageBlock::MappedLength(size), size);
        if (size >= CHugePageBlock::HUGE_FROM) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % CHugePageBlock::HUGE_PAGE, 0u);
            EXPECT_EQ(CHugePageBlock::MappedLength(size) % CHugePageBlock::HUGE_PAGE, 0u);
        }
    }
    EXPECT_FALSE(CHugePageBlock::Allocate(0));
}

// A huge block let go of is handed out again, to a request of its length or of at least half
// of it: zeroed over the bytes asked for unless the caller does not need it, and always with
// its whole length (a block first handed out for less serves its full length again).
TEST(HugePageBlock, BlocksLetGoOfAreHandedOutAgain)
{
    // Lengths no other test asks for, so that the kept block found is the one let go of here.
    const size_t large = 13 * CHugePageBlock::HUGE_PAGE;
    const size_t smaller = 7 * CHugePageBlock::HUGE_PAGE + 1; // over half of `large`
    std::shared_ptr<unsigned char> block = CHugePageBlock::Allocate(large);
    ASSERT_TRUE(block);
    unsigned char* const address = block.get();
    std::memset(address, 0x5A, large);
    block.reset();

    struct Step {
        size_t bytes;
        bool zeroed;
    };
    const Step steps[] = {{large, true}, {smaller, false}, {large, true}, {smaller, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.bytes);
        block = CHugePageBlock::Allocate(step.bytes, step.zeroed);
        ASSERT_TRUE(block);
        EXPECT_EQ(block.get(), address);
        if (step.zeroed) {
            EXPECT_TRUE(AllZero(block.get(), step.bytes));
        }
        std::memset(block.get(), 0x5A, step.bytes);
        block.reset();
    }

    // Less than half of it takes a block of its own.
    block = CHugePageBlock::Allocate(6 * CHugePageBlock::HUGE_PAGE);
    ASSERT_TRUE(block);
    EXPECT_NE(block.get(), address);
    EXPECT_TRUE(AllZero(block.get(), 6 * CHugePageBlock::HUGE_PAGE));
}

// A cache of its own, with a limit of two huge pages: it hands out the smallest kept block of
// at least the length asked for and at most twice it, and keeps no more than its limit, giving
// back the oldest blocks first and a block over the limit at once.
TEST(HugeBlockCache, HandsOutTheSmallestFitAndKeepsWithinItsLimit)
{
    const size_t page = CHugePageBlock::HUGE_PAGE;
    const auto map = [](size_t length) {
        void* raw =
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(raw, MAP_FAILED);
        return static_cast<unsigned char*>(raw);
    };
    CHugeBlockCache cache(2 * page);
    size_t taken = 0;
    EXPECT_EQ(cache.Take(page, taken), nullptr);

    unsigned char* one = map(page);
    unsigned char* two = map(2 * page);
    cache.Keep(one, page);
    cache.Keep(map(3 * page), 3 * page); // over the limit: unmapped at once
    EXPECT_EQ(cache.Take(3 * page, taken), nullptr);
    EXPECT_EQ(cache.Take(page / 2 - 1, taken), nullptr) << "more than twice the length asked";
    EXPECT_EQ(cache.Take(page, taken), one);
    EXPECT_EQ(taken, page);

    cache.Keep(one, page);
    cache.Keep(two, 2 * page); // the older block goes to make room
    EXPECT_EQ(cache.Take(page, taken), two);
    EXPECT_EQ(taken, 2 * page);
    EXPECT_EQ(cache.Take(page, taken), nullptr);
    two[2 * page - 1] = 1; // still mapped for its new owner
    munmap(two, 2 * page);
}

// Pictures are cut from shared slabs: more of them than one slab holds, each zeroed, none
// overlapping another, each keeping its bytes after the pool and its context are gone.
TEST(FramePool, PicturesSpanSlabsAndOutliveThePool)
{
    struct Case {
        const char* name;
        int width;
        int height;
        int pictures;
    };
    const Case cases[] = {
        {"1080p, a few to a slab", 1920, 1080, 7},
        {"720p, smaller than a huge page", 1280, 720, 9},
        {"D1", 704, 576, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAvFramePool* pool = new CAvFramePool();
        PoolContext* context = new PoolContext(*pool);
        std::vector<AVFrame*> frames;
        for (int i = 0; i < c.pictures; ++i) {
            AVFrame* frame = context->Picture(c.width, c.height);
            ASSERT_NE(frame, nullptr);
            ASSERT_TRUE(frame->buf[0]);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(frame->data[0]) % 64, 0u);
            EXPECT_GE(frame->linesize[0], c.width);
            EXPECT_TRUE(AllZero(frame->data[0], Span(frame))) << "picture " << i;
            // Mark the whole picture: a buffer shared with another would change its mark.
            std::memset(frame->data[0], i + 1, Span(frame));
            frames.push_back(frame);
        }
        for (size_t a = 0; a < frames.size(); ++a) {
            for (size_t b = a + 1; b < frames.size(); ++b) {
                const uint8_t* pa = frames[a]->buf[0]->data;
                const uint8_t* pb = frames[b]->buf[0]->data;
                EXPECT_TRUE(pa + frames[a]->buf[0]->size <= pb || pb + frames[b]->buf[0]->size <= pa)
                    << "pictures " << a << " and " << b << " overlap";
            }
        }
        // The decoder is closed while the pictures are still shown.
        delete context;
        pool->Release();
        delete pool;
        for (size_t i = 0; i < frames.size(); ++i) {
            const unsigned char mark = static_cast<unsigned char>(i + 1);
            EXPECT_TRUE(std::all_of(frames[i]->data[0], frames[i]->data[0] + Span(frames[i]),
                                    [mark](unsigned char b) { return b == mark; }))
                << "picture " << i;
            av_frame_free(&frames[i]);
        }
    }
}

// A picture returned to the pool is handed out again as the decoder's own pool does; a new
// size makes a new pool and leaves the held pictures of the old one alone.
TEST(FramePool, ReturnedPicturesAreReusedAndANewSizeLeavesHeldOnesAlone)
{
    CAvFramePool pool;
    PoolContext context(pool);
    AVFrame* first = context.Picture(1280, 720);
    ASSERT_NE(first, nullptr);
    const uint8_t* firstBytes = first->buf[0]->data;
    std::memset(first->data[0], 0x33, Span(first));
    av_frame_unref(first);
    AVFrame* again = context.Picture(1280, 720);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->buf[0]->data, firstBytes);

    AVFrame* larger = context.Picture(1920, 1080);
    ASSERT_NE(larger, nullptr);
    EXPECT_TRUE(AllZero(larger->data[0], Span(larger)));
    EXPECT_EQ(again->data[0][0], 0x33) << "the held picture keeps its bytes";
    av_frame_free(&first);
    av_frame_free(&again);
    av_frame_free(&larger);
}
