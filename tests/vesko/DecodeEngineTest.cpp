#include "CDecodeEngine.h"
#include "CPacketBuilder.h"
#include "CStreamClip.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace ZORM_DEFINE;

namespace {

// Feeds one stream frame to the engine the way the decode manager does.
CDecodeFrame* Decode(CDecodeEngine& engine, const std::vector<unsigned char>& packet)
{
    _stream_header_info sh;
    _frame_header_info fh;
    std::memcpy(&sh, packet.data(), sizeof(sh));
    std::memcpy(&fh, packet.data() + 32, sizeof(fh));
    std::vector<unsigned char> data(packet.begin() + 56, packet.end());
    CDecodeFrame* frame = nullptr;
    const bool produced = engine.DecodeFrame(sh, fh, data.empty() ? nullptr : data.data(),
                                             static_cast<int>(data.size()), frame);
    EXPECT_EQ(produced, frame != nullptr);
    return frame;
}

std::vector<unsigned char> ClipPacket(const CStreamClip& clip, size_t i, int width, int height,
                                      tuint64 timestamp, tuint64 recordTime = 0)
{
    const CStreamClip::AccessUnit& unit = clip.Units()[i];
    return CPacketBuilder::Build(CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, width,
                                                       height, timestamp, recordTime,
                                                       static_cast<tuint32>(i)),
                                 unit.bytes);
}

class DecodeEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_small.Load(ClipPath("h264_176x144.264"), false));
        ASSERT_TRUE(m_large.Load(ClipPath("h264_320x240.264"), false));
    }

    CStreamClip m_small; // 20 pictures, key frames at 0 and 10
    CStreamClip m_large; // 10 pictures, key frames at 0 and 5
    CDecodeEngine m_engine;
};

} // namespace

TEST_F(DecodeEngineTest, NothingBeforeTheFirstKeyFrame)
{
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(Decode(m_engine, ClipPacket(m_small, i, 176, 144, i * 40 * kMs)), nullptr);
    // A key frame without its 12-byte extension names no decoder either.
    CPacketBuilder::Frame bare =
        CPacketBuilder::Video(true, CPacketBuilder::FOURCC_H264, 176, 144, 0);
    bare.extension = false;
    EXPECT_EQ(Decode(m_engine, CPacketBuilder::Build(bare, m_small.Units()[0].bytes)), nullptr);

    CDecodeFrame* frame = Decode(m_engine, ClipPacket(m_small, 0, 176, 144, 0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_dwKind, static_cast<tuint32>(DECODE_FRAME_PICTURE));
    EXPECT_EQ(frame->m_iDataLen, 176 * 144 * 3 / 2);
    EXPECT_EQ(frame->m_bitmap.biCompression, CVideoOutput::SUPPORTED_COMPRESSION);
    frame->Release();
}

// Times: the record time is the stream header's when set, else the timestamp; display times
// count from the key frame that started the format.
TEST_F(DecodeEngineTest, FramesCarryRecordAndDisplayTimes)
{
    const tuint64 base = 130000000000000000ULL;
    CDecodeFrame* key = Decode(m_engine, ClipPacket(m_small, 0, 176, 144, 5000 * kMs, base));
    CDecodeFrame* next = Decode(m_engine, ClipPacket(m_small, 1, 176, 144, 5040 * kMs, 0));
    ASSERT_TRUE(key && next);
    EXPECT_EQ(key->m_ullRecordTime, base);
    EXPECT_EQ(key->m_ullDisplayTime, base);
    EXPECT_EQ(next->m_ullRecordTime, 5040 * kMs);
    EXPECT_EQ(next->m_ullDisplayTime, base + 40 * kMs);
    EXPECT_EQ(next->m_dwSeqIndex, 1u);
    key->Release();
    next->Release();
}

TEST_F(DecodeEngineTest, SizeChangeRebuildsThePool)
{
    const tuint64 start = 1000 * kMs;
    for (size_t i = 0; i < 10; ++i)
        Decode(m_engine, ClipPacket(m_small, i, 176, 144, i * 40 * kMs, i == 0 ? start : 0))
            ->Release();
    // A key frame of the same size keeps the running format: its display time still counts
    // from the first key frame, not from its own record time.
    CDecodeFrame* same = Decode(m_engine, ClipPacket(m_small, 10, 176, 144, 400 * kMs, 7000 * kMs));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->m_ullRecordTime, 7000 * kMs);
    EXPECT_EQ(same->m_ullDisplayTime, start + 400 * kMs);

    // A key frame of another size restarts the decoder: a new pool of the new size, and base
    // times taken from this key frame.
    const tuint64 record = 9000 * kMs;
    CDecodeFrame* larger = Decode(m_engine, ClipPacket(m_large, 0, 320, 240, 440 * kMs, record));
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->m_dwKind, static_cast<tuint32>(DECODE_FRAME_PICTURE));
    EXPECT_EQ(larger->m_iDataLen, 320 * 240 * 3 / 2);
    EXPECT_EQ(larger->m_bitmap.biWidth, 320);
    EXPECT_EQ(larger->m_ullDisplayTime, record);
    CDecodeFrame* after = Decode(m_engine, ClipPacket(m_large, 1, 320, 240, 480 * kMs));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->m_ullDisplayTime, record + 40 * kMs);
    // The old picture stays whole for whoever still holds it.
    EXPECT_EQ(same->m_iDataLen, 176 * 144 * 3 / 2);
    same->Release();
    larger->Release();
    after->Release();
}

TEST_F(DecodeEngineTest, PoolRunsDryWhileEveryFrameIsHeld)
{
    std::vector<CDecodeFrame*> held;
    for (size_t i = 0; i < CDecodeEngine::POOL_SIZE; ++i) {
        ASSERT_FALSE(m_engine.IsEmptyFreeDecodeFrame());
        held.push_back(Decode(m_engine, ClipPacket(m_small, i, 176, 144, i * 40 * kMs)));
        ASSERT_NE(held.back(), nullptr);
    }
    EXPECT_TRUE(m_engine.IsEmptyFreeDecodeFrame());
    EXPECT_EQ(Decode(m_engine, ClipPacket(m_small, 11, 176, 144, 440 * kMs)), nullptr)
        << "a held frame is never written";

    held[4]->Release();
    EXPECT_FALSE(m_engine.IsEmptyFreeDecodeFrame());
    CDecodeFrame* reused = Decode(m_engine, ClipPacket(m_small, 12, 176, 144, 480 * kMs));
    EXPECT_EQ(reused, held[4]);
    held[4] = reused;
    for (CDecodeFrame* f : held)
        f->Release();
}

// The pool's frames share one block: each picture keeps its own bytes while the others are
// written, and a held picture outlives its engine.
TEST_F(DecodeEngineTest, HeldPicturesKeepTheirBytes)
{
    CDecodeEngine* engine = new CDecodeEngine();
    std::vector<CDecodeFrame*> held;
    std::vector<std::vector<unsigned char>> bytes;
    for (size_t i = 0; i < CDecodeEngine::POOL_SIZE; ++i) {
        CDecodeFrame* frame = Decode(*engine, ClipPacket(m_small, i, 176, 144, i * 40 * kMs));
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->m_dwKind, static_cast<tuint32>(DECODE_FRAME_PICTURE));
        held.push_back(frame);
        bytes.emplace_back(frame->m_pData, frame->m_pData + frame->m_iDataLen);
    }
    // A key frame of another size gives the engine a new pool.
    CDecodeFrame* larger = Decode(*engine, ClipPacket(m_large, 0, 320, 240, 440 * kMs));
    ASSERT_NE(larger, nullptr);
    held.push_back(larger);
    bytes.emplace_back(larger->m_pData, larger->m_pData + larger->m_iDataLen);
    delete engine;
    EXPECT_NE(bytes[0], bytes[1]) << "the clip's pictures differ";
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::equal(bytes[i].begin(), bytes[i].end(), held[i]->m_pData));
        held[i]->Release();
    }
}

TEST_F(DecodeEngineTest, AudioAndEndMarkers)
{
    struct Case {
        const char* name;
        unsigned int codec;
        std::vector<unsigned char> payload;
        bool produced;
        tuint32 kind;
        int length;
    };
    const Case cases[] = {
        {"A-law samples", 1, std::vector<unsigned char>(320, 0xD5), true, DECODE_FRAME_AUDIO, 640},
        {"empty payload", 1, {}, true, DECODE_FRAME_AUDIO_EMPTY, 4},
        {"malformed framed payload", 3, {0x00, 0x01, 50, 0x00, 1, 2}, true,
         DECODE_FRAME_AUDIO_EMPTY, 4},
        {"codec without decoder", 4, std::vector<unsigned char>(320, 0), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDecodeEngine engine;
        CDecodeFrame* frame = Decode(
            engine, CPacketBuilder::Build(CPacketBuilder::Audio(c.codec, 77 * kMs), c.payload));
        ASSERT_EQ(frame != nullptr, c.produced);
        if (!frame)
            continue;
        EXPECT_EQ(frame->m_dwKind, c.kind);
        EXPECT_EQ(frame->m_iDataLen, c.length);
        EXPECT_EQ(frame->m_ullDisplayTime, 77 * kMs);
        EXPECT_EQ(frame->m_wave.nSamplesPerSec, 8000u);
        frame->Release();
    }

    const std::vector<unsigned char> notice = {1, 2, 3};
    CDecodeFrame* end = Decode(m_engine, CPacketBuilder::Build(CPacketBuilder::End(0), notice));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->m_dwKind, static_cast<tuint32>(DECODE_FRAME_FILE_END));
    EXPECT_EQ(end->m_iDataLen, 3);
    end->Release();
}

// A payload the decoder cannot decode still yields a frame, without a picture.
TEST_F(DecodeEngineTest, UndecodablePayloadGivesAnEmptyVideoFrame)
{
    Decode(m_engine, ClipPacket(m_small, 0, 176, 144, 0))->Release();
    const std::vector<unsigned char> garbage(300, 0xFF);
    CDecodeFrame* frame = Decode(
        m_engine,
        CPacketBuilder::Build(
            CPacketBuilder::Video(false, CPacketBuilder::FOURCC_H264, 0, 0, 40 * kMs), garbage));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_dwKind, static_cast<tuint32>(DECODE_FRAME_VIDEO_EMPTY));
    frame->Release();
}

// A unit that completes no picture goes out without one: the pooled frame's old picture is not
// shown again as new.
TEST(DecodeEngine, UnitWithoutPictureIsNotShownAsOne)
{
    CStreamClip clip;
    ASSERT_TRUE(clip.Load(ClipPath("hevc_176x144.265"), true));
    CDecodeEngine engine;
    const std::vector<unsigned char> sets =
        CStreamClip::LeadingParameterSets(clip.Units()[0], true);
    CDecodeFrame* frame = Decode(
        engine, CPacketBuilder::Build(
                    CPacketBuilder::Video(true, CPacketBuilder::FOURCC_HEVC, 176, 144, 0), sets));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_dwKind, static_cast<tuint32>(DECODE_FRAME_VIDEO_EMPTY));
    frame->Release();
    frame = Decode(engine,
                   CPacketBuilder::Build(
                       CPacketBuilder::Video(true, CPacketBuilder::FOURCC_HEVC, 176, 144, 40 * kMs),
                       clip.Units()[0].bytes));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_dwKind, static_cast<tuint32>(DECODE_FRAME_PICTURE));
    frame->Release();
}
