// Streams as encoders make them by default, through the exported functions on the library's
// own threads: B-frames and the end of a file stream, pictures that are not limited-range
// 4:2:0, a port reused for another stream, and the picture size of a port that cannot draw.
#include "CDecoderFactory.h"
#include "CPacketBuilder.h"
#include "CStreamClip.h"
#include "CVideoDecoderBase.h"
#include "Vesko.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

const int kWidth = 176;
const int kHeight = 144;
const tuint64 kBase = 133000000000000000ULL;
const tuint64 kFrameTime = 40 * kMs;

struct Picture {
    tuint32 seq;
    tuint64 time;
    int width;
    int height;
    std::vector<unsigned char> yv12;
};

// What a port played: its pictures, and whether (and after how many pictures) the end of the
// file was played.
struct Playback {
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<Picture> pictures;
    bool ended = false;
    size_t picturesAtEnd = 0;
};

void OnDisplay(int, const FRAME_TYPE& type, const FRAME_INFO& info, void* user)
{
    if (type.bAudio || !type.pData)
        return;
    Playback* playback = static_cast<Playback*>(user);
    std::lock_guard<std::mutex> lock(playback->mutex);
    playback->pictures.push_back({type.dwSeqIndex, info.ullTime, info.iWidth, info.iHeight,
                                  std::vector<unsigned char>(type.pData,
                                                             type.pData + type.iLength)});
    playback->cond.notify_all();
}

void OnFileEnd(int, void* user)
{
    Playback* playback = static_cast<Playback*>(user);
    std::lock_guard<std::mutex> lock(playback->mutex);
    playback->ended = true;
    playback->picturesAtEnd = playback->pictures.size();
    playback->cond.notify_all();
}

// A clip cut into units, which unit holds each picture (display order), and ffmpeg's own
// decode of it as limited-range 4:2:0, pictures in display order.
struct Clip {
    CStreamClip stream;
    std::vector<size_t> unitOfPicture;
    std::vector<size_t> pictureOfUnit;
    std::vector<unsigned char> reference;
};

// The order file lists the byte position of each picture's unit, in display order.
::testing::AssertionResult LoadClip(const std::string& name, bool hevc, Clip& clip)
{
    const std::string path = ClipPath(name);
    if (!clip.stream.Load(path, hevc))
        return ::testing::AssertionFailure() << "cannot read " << path;
    const std::vector<CStreamClip::AccessUnit>& units = clip.stream.Units();
    std::vector<size_t> starts;
    size_t offset = 0;
    for (const CStreamClip::AccessUnit& unit : units) {
        starts.push_back(offset);
        offset += unit.bytes.size();
    }
    if (offset != ReadFile(path).size())
        return ::testing::AssertionFailure() << "units do not cover " << path;

    std::ifstream order(path + ".order");
    std::string line;
    clip.pictureOfUnit.assign(units.size(), units.size());
    while (std::getline(order, line)) {
        if (line.empty() || line[0] < '0' || line[0] > '9')
            continue;
        const size_t position = std::strtoull(line.c_str(), nullptr, 10);
        size_t unit = 0;
        while (unit + 1 < starts.size() && starts[unit + 1] <= position)
            ++unit;
        clip.pictureOfUnit[unit] = clip.unitOfPicture.size();
        clip.unitOfPicture.push_back(unit);
    }
    if (clip.unitOfPicture.size() != units.size())
        return ::testing::AssertionFailure()
               << clip.unitOfPicture.size() << " pictures listed for " << units.size() << " units";
    for (size_t picture : clip.pictureOfUnit) {
        if (picture == units.size())
            return ::testing::AssertionFailure() << "a unit of " << path << " holds no picture";
    }
    clip.reference = ReadFile(path + ".yuv");
    if (clip.reference.size() != units.size() * kWidth * kHeight * 3 / 2)
        return ::testing::AssertionFailure() << "reference of " << path << " has another size";
    return ::testing::AssertionSuccess();
}

// Offers the packet until the port's buffer takes it, as the playback pages do.
void Offer(int port, const std::vector<unsigned char>& packet)
{
    while (!VESKO_InputData(port, packet.data(), static_cast<int>(packet.size())))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Plays the clip on a file-mode port, then its end marker, the way the playback pages feed a
// port (a packet the full buffer refuses is offered again). Unit k is sent as index k with the
// time of its picture, as a camera stamps it. False when the end was not played.
bool PlayFile(const Clip& clip, unsigned int fourcc, Playback& playback)
{
    int port = 0;
    if (!VESKO_CreatePort(port))
        return false;
    bool ended = false;
    if (VESKO_SetStreamOpenMode(port, VESKO_STREAM_FILE) && VESKO_OpenStream(port, 0) &&
        VESKO_SetDisplayCBFun(port, &OnDisplay, &playback) &&
        VESKO_SetFileEndCBFun(port, &OnFileEnd, &playback)) {
        const std::vector<CStreamClip::AccessUnit>& units = clip.stream.Units();
        std::vector<std::vector<unsigned char>> packets;
        for (size_t k = 0; k < units.size(); ++k) {
            const tuint64 time = clip.pictureOfUnit[k] * kFrameTime;
            packets.push_back(CPacketBuilder::Build(
                CPacketBuilder::Video(units[k].key, fourcc, kWidth, kHeight, time, kBase + time,
                                      static_cast<tuint32>(k)),
                units[k].bytes));
        }
        packets.push_back(CPacketBuilder::Build(CPacketBuilder::End(units.size() * kFrameTime),
                                                std::vector<unsigned char>()));
        for (const std::vector<unsigned char>& packet : packets)
            Offer(port, packet);
        std::unique_lock<std::mutex> lock(playback.mutex);
        // Completion, not timing, is what is waited for; the limit only stops a hung run.
        ended = playback.cond.wait_for(lock, std::chrono::seconds(60),
                                       [&] { return playback.ended; });
    }
    VESKO_DestroyPort(port);
    return ended;
}

// The played picture is ffmpeg's picture at display position j, within the largest and the
// mean difference of a sample allowed.
::testing::AssertionResult MatchesReference(const Clip& clip, size_t j, const Picture& picture,
                                            int largest, double mean)
{
    const size_t size = static_cast<size_t>(kWidth) * kHeight * 3 / 2;
    if (picture.width != kWidth || picture.height != kHeight || picture.yv12.size() != size)
        return ::testing::AssertionFailure()
               << "a picture of " << picture.width << "x" << picture.height << ", "
               << picture.yv12.size() << " bytes";
    const std::vector<unsigned char> played = ToI420(picture.yv12, kWidth, kHeight);
    const unsigned char* expected = clip.reference.data() + j * size;
    int worst = 0;
    double sum = 0;
    for (size_t i = 0; i < size; ++i) {
        const int d = std::abs(static_cast<int>(played[i]) - static_cast<int>(expected[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    if (worst > largest || sum / static_cast<double>(size) > mean)
        return ::testing::AssertionFailure()
               << "differs from ffmpeg's picture by up to " << worst << ", " << sum / size
               << " on average";
    return ::testing::AssertionSuccess();
}

struct ClipCase {
    const char* name;
    const char* file;
    bool hevc;
    unsigned int fourcc;
};

// Streams as the encoders make them by default: with B-frames.
const ClipCase kDefaultClips[] = {
    {"H.264", "h264_defaults_176x144.264", false, CPacketBuilder::FOURCC_H264},
    {"H.265", "hevc_defaults_176x144.265", true, CPacketBuilder::FOURCC_HEVC},
};

class DecodeStreamTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(VESKO_Initial()); }
    void TearDown() override { VESKO_Quit(); }
};

} // namespace

// Pictures of a stream with B-frames come out later than their units and in another order;
// each still arrives once, in display order, with its own unit's index and time, and the end
// of the file brings out the last ones before the end is played.
TEST_F(DecodeStreamTest, BFramePicturesKeepTheirOwnIndexAndTime)
{
    for (const ClipCase& c : kDefaultClips) {
        SCOPED_TRACE(c.name);
        Clip clip;
        ASSERT_TRUE(LoadClip(c.file, c.hevc, clip));
        bool reordered = false;
        for (size_t j = 0; j < clip.unitOfPicture.size(); ++j)
            reordered = reordered || clip.unitOfPicture[j] != j;
        ASSERT_TRUE(reordered) << "the clip has no B-frames";

        Playback playback;
        ASSERT_TRUE(PlayFile(clip, c.fourcc, playback));
        const size_t n = clip.unitOfPicture.size();
        ASSERT_EQ(playback.pictures.size(), n);
        EXPECT_EQ(playback.picturesAtEnd, n) << "pictures played after the end of the file";
        for (size_t j = 0; j < n; ++j) {
            SCOPED_TRACE("picture " + std::to_string(j));
            const Picture& p = playback.pictures[j];
            EXPECT_EQ(p.seq, clip.unitOfPicture[j]);
            EXPECT_EQ(p.time, kBase + j * kFrameTime);
            EXPECT_TRUE(MatchesReference(clip, j, p, 0, 0.0));
        }
    }
}

// 4:2:2, 4:4:4 and full-range 4:2:0 pictures are shown as the limited-range 4:2:0 pictures
// ffmpeg makes of the same frames.
TEST_F(DecodeStreamTest, OtherLayoutsAndFullRangeShowTheRightPicture)
{
    const ClipCase cases[] = {
        {"H.264 4:2:2", "h264_yuv422p_176x144.264", false, CPacketBuilder::FOURCC_H264},
        {"H.264 4:4:4", "h264_yuv444p_176x144.264", false, CPacketBuilder::FOURCC_H264},
        {"H.264 full range", "h264_yuvj420p_176x144.264", false, CPacketBuilder::FOURCC_H264},
        {"H.265 4:2:2", "hevc_yuv422p_176x144.265", true, CPacketBuilder::FOURCC_HEVC},
        {"H.265 4:4:4", "hevc_yuv444p_176x144.265", true, CPacketBuilder::FOURCC_HEVC},
        {"H.265 full range", "hevc_yuvj420p_176x144.265", true, CPacketBuilder::FOURCC_HEVC},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clip clip;
        ASSERT_TRUE(LoadClip(c.file, c.hevc, clip));
        Playback playback;
        ASSERT_TRUE(PlayFile(clip, c.fourcc, playback));
        ASSERT_EQ(playback.pictures.size(), clip.unitOfPicture.size());
        for (size_t j = 0; j < playback.pictures.size(); ++j) {
            SCOPED_TRACE("picture " + std::to_string(j));
            EXPECT_TRUE(MatchesReference(clip, j, playback.pictures[j], 2, 0.1));
        }
    }
}

// The decoders alone: the end of a stream gives up the held pictures one per empty unit, each
// with its unit's stamp; a stream sent after that end is decoded whole again.
TEST(DecodeStreamDecoders, EndOfStreamGivesUpHeldPicturesAndANewStreamFollows)
{
    for (const ClipCase& c : kDefaultClips) {
        SCOPED_TRACE(c.name);
        Clip clip;
        ASSERT_TRUE(LoadClip(c.file, c.hevc, clip));
        std::unique_ptr<CVideoDecoderBase> decoder(CDecoderFactory::CreateVideoDecoder(c.fourcc));
        ASSERT_TRUE(decoder);
        tagBITMAPINFOHEADER in = {}, out = {};
        in.biSize = 40;
        in.biWidth = kWidth;
        in.biHeight = kHeight;
        in.biCompression = c.fourcc;
        ASSERT_TRUE(decoder->GetFormat(in, out));
        ASSERT_TRUE(decoder->DecodeBegin(in, out));
        std::vector<unsigned char> picture(out.biSizeImage);

        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE("stream " + std::to_string(pass + 1));
            std::vector<unsigned long long> stamps; // of the pictures, in the order they came
            size_t emptyUnits = 0;
            auto decode = [&](unsigned char* unit, long length, unsigned long long stamp) {
                long outLen = static_cast<long>(picture.size());
                unsigned long long pictureStamp = 0;
                const bool ok =
                    decoder->DecodeStampedVideo(unit, length, stamp, picture.data(), outLen,
                                                pictureStamp);
                if (ok && outLen == static_cast<long>(picture.size()))
                    stamps.push_back(pictureStamp);
                return ok && outLen != 0;
            };
            std::vector<CStreamClip::AccessUnit> units = clip.stream.Units();
            for (size_t k = 0; k < units.size(); ++k) {
                const size_t before = stamps.size();
                decode(units[k].bytes.data(), static_cast<long>(units[k].bytes.size()), 1000 + k);
                emptyUnits += stamps.size() == before ? 1 : 0;
            }
            EXPECT_GT(emptyUnits, 0u) << "no picture was held back";
            size_t drained = 0;
            while (decode(nullptr, 0, 0) && drained <= units.size())
                ++drained;
            EXPECT_EQ(drained, emptyUnits) << "every held picture comes out at the end";
            ASSERT_EQ(stamps.size(), units.size());
            for (size_t j = 0; j < stamps.size(); ++j)
                EXPECT_EQ(stamps[j], 1000 + clip.unitOfPicture[j]) << "picture " << j;
        }
        EXPECT_TRUE(decoder->DecodeEnd());
    }
}

// A port whose stream is replaced while its decoder still holds the old stream's reference
// pictures (a live cell given another stream): the next stream waits for its first key frame
// and is decoded by a fresh decoder, so every picture it shows is whole. The units before that
// key frame show nothing (they referred to pictures the port never had).
TEST_F(DecodeStreamTest, PortReusedForAnotherStreamShowsWholePicturesFromItsFirstKeyFrame)
{
    const ClipCase clips[] = {
        {"H.264", "h264_176x144.264", false, CPacketBuilder::FOURCC_H264},
        {"H.265", "hevc_176x144.265", true, CPacketBuilder::FOURCC_HEVC},
    };
    for (const ClipCase& c : clips) {
        SCOPED_TRACE(c.name);
        // Twenty units without B-frames, key frames at 0 and 10: display order is unit order.
        Clip clip;
        ASSERT_TRUE(clip.stream.Load(ClipPath(c.file), c.hevc));
        clip.reference = ReadFile(ClipPath(c.file) + ".yuv");
        const std::vector<CStreamClip::AccessUnit>& units = clip.stream.Units();
        ASSERT_EQ(20u, units.size());
        ASSERT_TRUE(units[0].key && units[10].key && !units[5].key);
        auto send = [&](int port, size_t k, tuint32 index) {
            const tuint64 time = k * kFrameTime;
            Offer(port, CPacketBuilder::Build(CPacketBuilder::Video(units[k].key, c.fourcc, kWidth,
                                                                    kHeight, time, kBase + time,
                                                                    index),
                                              units[k].bytes));
        };

        int port = 0;
        ASSERT_TRUE(VESKO_CreatePort(port));
        ASSERT_TRUE(VESKO_SetStreamOpenMode(port, VESKO_STREAM_FILE));
        ASSERT_TRUE(VESKO_OpenStream(port, 0));
        // The first stream stops in the middle of its second group of pictures.
        Playback first;
        ASSERT_TRUE(VESKO_SetDisplayCBFun(port, &OnDisplay, &first));
        for (size_t k = 0; k < 15; ++k)
            send(port, k, static_cast<tuint32>(k));
        {
            std::unique_lock<std::mutex> lock(first.mutex);
            ASSERT_TRUE(first.cond.wait_for(lock, std::chrono::seconds(60),
                                            [&] { return first.pictures.size() >= 10; }));
        }

        // The next stream on the same port joins its source in the middle of a group.
        ASSERT_TRUE(VESKO_CloseStream(port));
        ASSERT_TRUE(VESKO_OpenStream(port, 0));
        Playback second;
        ASSERT_TRUE(VESKO_SetDisplayCBFun(port, &OnDisplay, &second));
        ASSERT_TRUE(VESKO_SetFileEndCBFun(port, &OnFileEnd, &second));
        for (size_t k = 5; k < units.size(); ++k)
            send(port, k, static_cast<tuint32>(100 + k));
        Offer(port, CPacketBuilder::Build(CPacketBuilder::End(units.size() * kFrameTime),
                                          std::vector<unsigned char>()));
        {
            std::unique_lock<std::mutex> lock(second.mutex);
            ASSERT_TRUE(second.cond.wait_for(lock, std::chrono::seconds(60),
                                             [&] { return second.ended; }));
        }
        VESKO_DestroyPort(port);

        ASSERT_EQ(10u, second.pictures.size()) << "the pictures of units 10 to 19 only";
        for (size_t j = 0; j < second.pictures.size(); ++j) {
            SCOPED_TRACE("picture " + std::to_string(j));
            EXPECT_EQ(110 + j, second.pictures[j].seq);
            EXPECT_TRUE(MatchesReference(clip, 10 + j, second.pictures[j], 2, 0.1));
        }
    }
}

namespace {

struct SizeChanges {
    std::mutex mutex;
    std::vector<std::pair<int, int>> sizes; // the picture size at each change
};

void OnResolutionChange(int port, void* user)
{
    int width = -1, height = -1;
    VESKO_GetPictureSize(port, width, height);
    SizeChanges* changes = static_cast<SizeChanges*>(user);
    std::lock_guard<std::mutex> lock(changes->mutex);
    changes->sizes.push_back({width, height});
}

} // namespace

// A shown port whose view cannot be drawn into still learns the picture format: the size is
// that of the pictures decoded, and a change of size is reported. A file stream keeps every
// picture, so a slow machine cannot make the port skip the ones the test waits for.
TEST_F(DecodeStreamTest, PictureSizeWithoutADrawingContext)
{
    int port = 0;
    ASSERT_TRUE(VESKO_CreatePort(port));
    ASSERT_TRUE(VESKO_SetStreamOpenMode(port, VESKO_STREAM_FILE));
    ASSERT_TRUE(VESKO_OpenStream(port, 0));
    // No window has this id: the port is shown without a context.
    void* noWindow = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1FFFFFF0));
    ASSERT_TRUE(VESKO_Play(port, noWindow));
    int width = -1, height = -1;
    ASSERT_TRUE(VESKO_GetPictureSize(port, width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    SizeChanges changes;
    ASSERT_TRUE(VESKO_SetResolutionChangeCBFun(port, &OnResolutionChange, &changes));
    Playback playback;
    ASSERT_TRUE(VESKO_SetDisplayCBFun(port, &OnDisplay, &playback));

    const struct {
        const char* file;
        int width;
        int height;
    } clips[] = {{"h264_176x144.264", 176, 144}, {"h264_320x240.264", 320, 240}};
    tuint32 index = 0;
    for (const auto& c : clips) {
        SCOPED_TRACE(c.file);
        CStreamClip clip;
        ASSERT_TRUE(clip.Load(ClipPath(c.file), false));
        // Each clip is played out before the next: a key frame of a larger size resizes the
        // port's buffer, which drops the packets still waiting in it.
        for (const CStreamClip::AccessUnit& unit : clip.Units()) {
            const tuint64 time = index * kFrameTime;
            const std::vector<unsigned char> packet = CPacketBuilder::Build(
                CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, c.width, c.height,
                                      time, kBase + time, index),
                unit.bytes);
            ASSERT_TRUE(VESKO_InputData(port, packet.data(), static_cast<int>(packet.size())));
            ++index;
        }
        {
            std::unique_lock<std::mutex> lock(playback.mutex);
            ASSERT_TRUE(playback.cond.wait_for(lock, std::chrono::seconds(60),
                                               [&] { return playback.pictures.size() >= index; }));
        }
        ASSERT_TRUE(VESKO_GetPictureSize(port, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    {
        std::lock_guard<std::mutex> lock(changes.mutex);
        const std::vector<std::pair<int, int>> expected = {{176, 144}, {320, 240}};
        EXPECT_EQ(changes.sizes, expected);
    }
    EXPECT_TRUE(VESKO_DestroyPort(port));
}
