/*
 * Builds raw stream blocks byte by byte and checks how a frame object reads them. A block starts
 * with a 32-byte stream header; for most types a frame header follows up to byte 56, then an
 * extension and the payload. The tests pin down that lengths written in a block are cut to its
 * real size, and that headers which do not fit are refused. The last test covers ownership: a
 * frame made with 1 as its final argument copies the bytes and is freed by its reference count,
 * one made with 0 only wraps them.
 */
#include "CBufferData.h"
#include "CFrameData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ZORM_DEFINE;

namespace {

// The two header lengths are independent of size, so a block can claim more than it holds.
struct Block {
    unsigned char type;
    bool key;
    tuint32 channel;
    int exLength;      // written into the frame header
    tuint32 dataLength; // written into the frame header
    int size;          // bytes of the whole block
    bool mark = true;
};

// Writes a header only if it fits completely. A block of 20 bytes therefore stays all zero, and
// one of 40 gets the stream header but neither of the lengths.
std::vector<unsigned char> Make(const Block& b)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(b.size), 0);
    if (b.size >= 32) {
        const tuint32 flag = b.mark ? STREAM_HEADER_FLAG : 0x12345678u;
        std::memcpy(&bytes[0], &flag, 4);
        bytes[6] = b.type;
        bytes[7] = b.key ? 1 : 0;
        std::memcpy(&bytes[8], &b.channel, 4);
    }
    if (b.size >= 56) {
        // The extension length is a single byte in the header, so test values must stay below 256.
        bytes[33] = static_cast<unsigned char>(b.exLength);
        std::memcpy(&bytes[36], &b.dataLength, 4);
    }
    return bytes;
}

} // namespace

TEST(FrameData, HeaderAccessors)
{
    struct Case {
        const char* name;
        Block block;
        unsigned char type;
        bool key;
        tuint32 channel;
        int dataOffset; // -1: null
        int dataLength;
        int exLength;
    };
    // The payload starts at 56 plus the extension length: 56 + 12 = 68. In the clamped rows, 5000
    // becomes 100 - 68 = 32, and an extension of 200 becomes 80 - 56 = 24, which leaves the
    // payload empty at the very end of the block. Type 11 ignores the frame header fields, so its
    // payload is 100 - 32 = 68 bytes.
    const Case cases[] = {
        {"video frame", {1, true, 7, 12, 1000, 1068}, 1, true, 7, 68, 1000, 12},
        {"audio frame", {1, false, 9, 12, 320, 388}, 1, false, 9, 68, 320, 12},
        {"no extension", {2, false, 9, 0, 100, 156}, 2, false, 9, 56, 100, 0},
        {"type 11 has no frame header", {11, false, 3, 99, 9999, 100}, 11, false, 3, 32, 68, 0},
        {"task-end notice", {9, false, 5, 0, 0, 40}, 9, false, 5, -1, 0, 0},
        {"too short", {1, true, 5, 0, 0, 20}, 0, false, 0, -1, 0, 0},
        {"no SHFL mark", {1, true, 5, 0, 0, 60, false}, 0, false, 0, 56, 0, 0},
        {"clamped payload length", {1, false, 1, 12, 5000, 100}, 1, false, 1, 68, 32, 12},
        {"clamped extension length", {1, false, 1, 200, 5000, 80}, 1, false, 1, 80, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = Make(c.block);
        CFrameData frame(bytes.data(), static_cast<int>(bytes.size()), 0);
        EXPECT_EQ(c.type, frame.GetStreamType());
        EXPECT_EQ(c.key, frame.IsKeyframe());
        EXPECT_EQ(c.channel, frame.GetChannelID());
        EXPECT_EQ(c.exLength, frame.GetExDataLen());
        EXPECT_EQ(c.dataLength, frame.GetDataLen());
        // Either a null pointer or a zero length counts as "no payload" here.
        if (c.dataOffset < 0) {
            EXPECT_TRUE(frame.GetData() == nullptr || frame.GetDataLen() == 0);
        } else {
            EXPECT_EQ(bytes.data() + c.dataOffset, frame.GetData());
        }
        // Whatever lengths the header claims, the payload must end inside the block.
        if (frame.GetData()) {
            EXPECT_LE(frame.GetData() + frame.GetDataLen(), bytes.data() + bytes.size());
        }
    }
}

TEST(FrameData, HeaderCopiesNeedTheirBytes)
{
    std::vector<unsigned char> shortBlock = Make({1, true, 5, 0, 0, 20});
    CFrameData tiny(shortBlock.data(), 20, 0);
    STREAM_HEADER_INFO stream;
    _frame_header_info frame;
    EXPECT_FALSE(tiny.GetStreamInfoOfFrame(stream));
    EXPECT_FALSE(tiny.SetSendIndex(3));

    // At 40 bytes the stream header is complete but the frame header is not, so only the first
    // copy succeeds.
    std::vector<unsigned char> notice = Make({9, false, 5, 0, 0, 40});
    CFrameData end(notice.data(), 40, 0);
    EXPECT_TRUE(end.GetStreamInfoOfFrame(stream));
    EXPECT_EQ(5u, stream.channelID);
    EXPECT_FALSE(end.GetHeaderInfoOfFrame(frame));
    EXPECT_TRUE(end.SetSendIndex(0xA1B2C3D4));
    EXPECT_EQ(0xA1B2C3D4, end.GetStreamInfoOfFrame()->sendIndex);
    end.SetStreamType(12);
    EXPECT_EQ(12, notice[6]) << "a wrapping frame patches the caller's bytes";
}

TEST(FrameData, HeaderPointersOnlyWhenTheHeaderFits)
{
    // The sizes sit on both sides of the two limits: 31 and 32 for the stream header, 55 and 56
    // for the frame header.
    const struct {
        int size;
        bool stream; // the stream header pointer is given
        bool frame;  // the frame header pointer is given
    } cases[] = {
        {0, false, false},  {20, false, false}, {31, false, false}, {32, true, false},
        {40, true, false},  {55, true, false},  {56, true, true},   {68, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<unsigned char> bytes = Make({1, true, 5, 0, 0, c.size});
        // An empty vector has no storage to point to, so size 0 is tested with an explicit null.
        CFrameData frame(bytes.empty() ? nullptr : bytes.data(), c.size, 1);
        const STREAM_HEADER_INFO* stream = frame.GetStreamInfoOfFrame();
        const _frame_header_info* header = frame.GetHeaderInfoOfFrame();
        EXPECT_EQ(c.stream, stream != nullptr);
        EXPECT_EQ(c.frame, header != nullptr);
        if (stream) {
            EXPECT_EQ(5u, stream->channelID);
        }
        const unsigned char* end = frame.GetFrameData() + frame.GetFrameDataLen();
        if (header) {
            EXPECT_LE(reinterpret_cast<const unsigned char*>(header + 1), end);
        }
    }
}

TEST(FrameData, ReferenceCounting)
{
    std::vector<unsigned char> bytes = Make({1, true, 1, 0, 4, 60});
    auto* copy = new CFrameData(bytes.data(), 60, 1);
    // Changing the source after construction tells a copy from a wrapper: the copy still reads 1,
    // the wrapper made below reads 77.
    bytes[6] = 77;
    EXPECT_EQ(1, copy->GetStreamType()) << "a copying frame owns its bytes";
    // The count starts at 0, so the creator must call Add for its own reference; Add and Dec both
    // return the new count.
    EXPECT_EQ(1, copy->Add());
    EXPECT_EQ(2, copy->Add());
    EXPECT_EQ(1, copy->Dec());
    EXPECT_EQ(0, copy->Dec()); // deleted here; ASan reports a leak otherwise

    // This frame lives on the stack, so a Dec that deleted it at 0 would corrupt memory.
    CFrameData wrap(bytes.data(), 60, 0);
    wrap.Add();
    EXPECT_EQ(0, wrap.Dec()) << "a wrapping frame survives and its creator destroys it";
    EXPECT_EQ(77, wrap.GetStreamType());

    const char reply[] = "reply";
    auto* buffer = new CBufferData(reply, 5, 1);
    buffer->Add();
    EXPECT_EQ(5, buffer->GetBufferDataLen());
    EXPECT_EQ(0, std::memcmp("reply", buffer->GetBufferData(), 5));
    EXPECT_EQ(0, buffer->Dec());
}
