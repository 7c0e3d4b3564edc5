#include "CPacketBuilder.h"
#include "CRealtimePlayCtrl.h"
#include "CStreamClip.h"
#include "CVeskoManager.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const unsigned kTick = 8000;

// The facade with recording outputs; decode passes and clock ticks run by hand.
class VeskoManagerTest : public ::testing::Test
{
protected:
    VeskoManagerTest() : m_vesko(&m_video, &m_audio, 0, kTick, false) {}

    void SetUp() override { ASSERT_TRUE(m_vesko.Initial()); }
    void TearDown() override { m_vesko.Quit(); }

    int NewPort(unsigned mode, bool open = true)
    {
        int port = 0;
        EXPECT_TRUE(m_vesko.CreatePort(port));
        EXPECT_TRUE(m_vesko.SetStreamOpenMode(port, mode));
        if (open) {
            EXPECT_TRUE(m_vesko.OpenStream(port, 0));
        }
        return port;
    }
    int BufferSize(int port)
    {
        int buffer = -1, queued, tasks;
        bool pending;
        m_vesko.GetDecodeManager().GetPortState(port, buffer, queued, tasks, pending);
        return buffer;
    }
    // Decodes and ticks until the display showed count pictures (or a bound is reached).
    void PlayUntilShown(size_t count)
    {
        for (int tick = 0; tick < 5000 && m_video.Frames().size() < count; ++tick) {
            while (m_vesko.GetDecodeManager().DecodeProc()) {
            }
            m_vesko.GetPlayCtrlManager().OnTimer(1, kTick);
        }
    }

    CRecordingVideoOutput m_video;
    CRecordingAudioOutput m_audio;
    CVeskoManager m_vesko;
};

} // namespace

TEST_F(VeskoManagerTest, PortsAndGroupsShareOneCounterFromOne)
{
    int handle = 0;
    ASSERT_TRUE(m_vesko.CreatePort(handle));
    EXPECT_EQ(handle, 1);
    ASSERT_TRUE(m_vesko.CreateSyncPlay(handle));
    EXPECT_EQ(handle, 2);
    ASSERT_TRUE(m_vesko.CreatePort(handle));
    EXPECT_EQ(handle, 3);
    ASSERT_TRUE(m_vesko.CreateSyncStartPlay(handle));
    EXPECT_EQ(handle, 4);
    EXPECT_FALSE(m_vesko.DestroyPort(2)) << "a group handle is no port";
}

TEST_F(VeskoManagerTest, AtMost501PortsAndHandlesAreNeverReused)
{
    std::vector<int> ports;
    for (int i = 0; i < CVeskoManager::MAX_PORTS; ++i) {
        int port = 0;
        ASSERT_TRUE(m_vesko.CreatePort(port));
        ports.push_back(port);
    }
    int refused = -7;
    EXPECT_FALSE(m_vesko.CreatePort(refused)) << "the 502nd port";
    EXPECT_EQ(refused, -7);

    ASSERT_TRUE(m_vesko.DestroyPort(ports[10]));
    EXPECT_FALSE(m_vesko.DestroyPort(ports[10]));
    int again = 0;
    ASSERT_TRUE(m_vesko.CreatePort(again));
    EXPECT_EQ(again, ports.back() + 1);

    // Quitting empties the port set but keeps counting.
    m_vesko.Quit();
    ASSERT_TRUE(m_vesko.Initial());
    EXPECT_FALSE(m_vesko.SetStreamOpenMode(again, VESKO_STREAM_FILE));
    int after = 0;
    ASSERT_TRUE(m_vesko.CreatePort(after));
    EXPECT_EQ(after, again + 1);
}

TEST_F(VeskoManagerTest, BufferSizeRule)
{
    struct Case {
        int requested;
        int rule;
        int ring; // the port's ring after OpenStream
    };
    const Case cases[] = {
        {100, 51200, 53248},
        {51199, 51200, 53248},
        {51200, 51200, 53248},
        {200000000, 102400000, 102400000},
        {0, 0, 0},
        {-5, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(CVeskoManager::ApplyBufferSizeRule(c.requested), c.rule);
        int port = NewPort(VESKO_STREAM_FILE, false);
        ASSERT_TRUE(m_vesko.OpenStream(port, c.requested));
        EXPECT_EQ(BufferSize(port), c.ring);
        m_vesko.DestroyPort(port);
    }
}

TEST_F(VeskoManagerTest, StartBufferIsClampedToSixToFifty)
{
    struct Case {
        unsigned requested;
        unsigned threshold;
    };
    const Case cases[] = {{2, 6}, {6, 6}, {20, 20}, {80, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        const int port = NewPort(VESKO_STREAM_REALTIME);
        ASSERT_TRUE(m_vesko.AdjustDISFrameNum(port, c.requested));
        auto* ctrl =
            static_cast<CRealtimePlayCtrl*>(m_vesko.GetPlayCtrlManager().GetPlayCtrl(port));
        EXPECT_EQ(ctrl->GetStartThreshold(), c.threshold);
    }
    EXPECT_FALSE(m_vesko.AdjustDISFrameNum(NewPort(VESKO_STREAM_FILE), 10)) << "realtime only";
}

TEST_F(VeskoManagerTest, StreamsOpenInOrder)
{
    int port = 0;
    ASSERT_TRUE(m_vesko.CreatePort(port));
    EXPECT_FALSE(m_vesko.OpenStream(port, 0)) << "no mode yet";
    EXPECT_TRUE(m_vesko.SetStreamOpenMode(port, VESKO_STREAM_FILE));
    EXPECT_FALSE(m_vesko.SetStreamOpenMode(port, VESKO_STREAM_FILE));
    EXPECT_TRUE(m_vesko.OpenStream(port, 0));
    EXPECT_FALSE(m_vesko.OpenStream(port, 0));
    EXPECT_TRUE(m_vesko.CloseStream(port));
    EXPECT_TRUE(m_vesko.OpenStream(port, 0)) << "the decode state stays";

    const int odd = NewPort(7, false);
    EXPECT_FALSE(m_vesko.OpenStream(odd, 0)) << "no controller for mode 7";
    EXPECT_FALSE(m_vesko.SetStreamOpenMode(9999, VESKO_STREAM_FILE)) << "unknown port";
    EXPECT_FALSE(m_vesko.OpenStream(9999, 0));

    int group = 0;
    ASSERT_TRUE(m_vesko.CreateSyncStartPlay(group));
    EXPECT_FALSE(m_vesko.OpenSyncStartStream(NewPort(VESKO_STREAM_REALTIME, false), 0, group));
    EXPECT_TRUE(m_vesko.OpenSyncStartStream(NewPort(VESKO_STREAM_FILE, false), 0, group));
}

TEST_F(VeskoManagerTest, OnePortIsHeardAtATime)
{
    const int p = NewPort(VESKO_STREAM_FILE);
    const int q = NewPort(VESKO_STREAM_FILE);
    int bare = 0;
    ASSERT_TRUE(m_vesko.CreatePort(bare));

    EXPECT_TRUE(m_vesko.PlayAudio(p));
    EXPECT_TRUE(m_vesko.PlayAudio(p));
    EXPECT_TRUE(m_vesko.PlayAudio(q));
    EXPECT_FALSE(m_vesko.PlayAudio(bare)) << "no decode state";
    EXPECT_EQ(m_audio.SoundPort(), -1) << "and nobody is heard now";
    const std::vector<std::string> switched = {"R" + std::to_string(p), "U" + std::to_string(p),
                                               "R" + std::to_string(q), "U" + std::to_string(q)};
    EXPECT_EQ(m_audio.Events(), switched);

    ASSERT_TRUE(m_vesko.PlayAudio(p));
    ASSERT_TRUE(m_vesko.CloseStream(p));
    EXPECT_EQ(m_audio.SoundPort(), -1);
    ASSERT_TRUE(m_vesko.OpenStream(p, 0));
    EXPECT_TRUE(m_vesko.PlayAudio(p)) << "registered again after close and reopen";
    EXPECT_EQ(m_audio.SoundPort(), p);
    ASSERT_TRUE(m_vesko.DestroyPort(p));
    EXPECT_EQ(m_audio.SoundPort(), -1);
    EXPECT_FALSE(m_vesko.PlayAudio(p)) << "destroyed";
    EXPECT_TRUE(m_vesko.StopAudio());
}

TEST(VeskoManagerLifecycle, UsersAreCountedAndAStrayQuitIsHarmless)
{
    CRecordingVideoOutput video;
    CRecordingAudioOutput audio;
    CVeskoManager vesko(&video, &audio, 0, kTick, false);

    EXPECT_TRUE(vesko.Quit()) << "a Quit without Initial";
    ASSERT_TRUE(vesko.Initial());
    EXPECT_EQ(video.m_iInitials, 1) << "the stray Quit did not use up the first Initial";
    ASSERT_TRUE(vesko.Initial());
    EXPECT_EQ(video.m_iInitials, 1);
    EXPECT_TRUE(vesko.Quit());
    EXPECT_EQ(video.m_iQuits, 0) << "one user remains";
    EXPECT_TRUE(vesko.Quit());
    EXPECT_EQ(video.m_iQuits, 1);
    ASSERT_TRUE(vesko.Initial());
    EXPECT_EQ(video.m_iInitials, 2);
    EXPECT_TRUE(vesko.Quit());

    // A first Initial that fails gives its count back: the next one initialises again.
    video.m_bFailInitial = true;
    EXPECT_FALSE(vesko.Initial());
    video.m_bFailInitial = false;
    EXPECT_TRUE(vesko.Initial());
    EXPECT_EQ(video.m_iInitials, 4);
    EXPECT_TRUE(vesko.Quit());
}

// A clip fed through a port reaches the display whole: every picture, in order, with the
// record time of its packet and the picture ffmpeg decodes.
TEST_F(VeskoManagerTest, ClipThroughAPortReachesTheDisplayInOrder)
{
    struct Case {
        const char* file;
        bool hevc;
        unsigned int fourcc;
        unsigned mode;
    };
    const Case cases[] = {
        {"h264_176x144.264", false, CPacketBuilder::FOURCC_H264, VESKO_STREAM_REALTIME},
        {"hevc_176x144.265", true, CPacketBuilder::FOURCC_HEVC, VESKO_STREAM_FILE},
    };
    const tuint64 recordBase = 133000000000000000ULL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_video.Clear();
        CStreamClip clip;
        ASSERT_TRUE(clip.Load(ClipPath(c.file), c.hevc));
        const std::vector<unsigned char> reference = ReadFile(ClipPath(c.file) + ".yuv");
        const int port = NewPort(c.mode);
        const size_t n = clip.Units().size();
        // A few packets that are dropped first: non-key video before the first key frame, and
        // malformed ones.
        const std::vector<unsigned char> early = CPacketBuilder::Build(
            CPacketBuilder::Video(false, c.fourcc, 0, 0, 0), clip.Units()[1].bytes);
        ASSERT_TRUE(m_vesko.GetDecodeManager().InputData(port, early.data(),
                                                         static_cast<int>(early.size())));
        ASSERT_TRUE(m_vesko.GetDecodeManager().InputData(port, early.data(), 55));
        for (size_t i = 0; i < n; ++i) {
            const CStreamClip::AccessUnit& unit = clip.Units()[i];
            const std::vector<unsigned char> packet = CPacketBuilder::Build(
                CPacketBuilder::Video(unit.key, c.fourcc, 176, 144, i * 40 * kMs,
                                      recordBase + i * 40 * kMs, static_cast<tuint32>(i)),
                unit.bytes);
            ASSERT_TRUE(m_vesko.GetDecodeManager().InputData(port, packet.data(),
                                                             static_cast<int>(packet.size())));
        }
        PlayUntilShown(n);
        const std::vector<PlayedFrame> shown = m_video.Frames(port);
        ASSERT_EQ(shown.size(), n);
        const size_t size = 176 * 144 * 3 / 2;
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i].seq, i);
            EXPECT_EQ(shown[i].recordTime, recordBase + i * 40 * kMs);
            ASSERT_EQ(shown[i].data.size(), size);
            EXPECT_TRUE(std::equal(reference.begin() + i * size, reference.begin() + (i + 1) * size,
                                   ToI420(shown[i].data, 176, 144).begin()));
        }
        EXPECT_TRUE(m_vesko.DestroyPort(port));
    }
}

// A live port whose stream ended mid-way and that gets the next stream of its device under the
// same play: the pictures of the ended stream are gone, and the new one plays from its first
// ticks by its own frame times, which lie a minute after the old ones (the device was away).
TEST_F(VeskoManagerTest, ALiveStreamAfterAnEndedOneOnThePortPlaysByItsOwnTimes)
{
    struct Case {
        const char* name;
        size_t oldUnits; // pictures of the ended stream that reached the port
        int oldTicks;    // clock ticks while it ran
    };
    // Fewer pictures than the start buffer (the queue had run dry just before the end), a full
    // queue catching up, and a stream that played for a while.
    const Case cases[] = {
        {"below the start buffer", 2, 0},
        {"full and catching up", 14, 0},
        {"playing", 12, 30},
    };
    CStreamClip clip;
    ASSERT_TRUE(clip.Load(ClipPath("h264_176x144.264"), false));
    const size_t n = clip.Units().size();
    ASSERT_TRUE(clip.Units()[0].key);
    const tuint64 oldBase = 133000000000000000ULL;
    const tuint64 newBase = oldBase + 60000 * kMs;
    const tuint32 newSeq = 1000;
    auto feed = [&](int port, size_t count, tuint64 base, tuint32 seq) {
        for (size_t i = 0; i < count; ++i) {
            const CStreamClip::AccessUnit& unit = clip.Units()[i % n];
            const std::vector<unsigned char> packet = CPacketBuilder::Build(
                CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, 176, 144,
                                      base + i * 40 * kMs, base + i * 40 * kMs,
                                      seq + static_cast<tuint32>(i)),
                unit.bytes);
            m_vesko.GetDecodeManager().InputData(port, packet.data(),
                                                 static_cast<int>(packet.size()));
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int port = NewPort(VESKO_STREAM_REALTIME);
        feed(port, c.oldUnits, oldBase, 0);
        while (m_vesko.GetDecodeManager().DecodeProc()) {
        }
        for (int tick = 0; tick < c.oldTicks; ++tick)
            m_vesko.GetPlayCtrlManager().OnTimer(1, kTick);

        ASSERT_TRUE(m_vesko.ResetStream(port));
        m_video.Clear();
        feed(port, n, newBase, newSeq);
        // Enough ticks for the start buffer and n pictures 40 ms apart, with room to spare; far
        // fewer than the minute between the streams' times.
        for (size_t tick = 0; tick < 5 * n + 100; ++tick) {
            while (m_vesko.GetDecodeManager().DecodeProc()) {
            }
            m_vesko.GetPlayCtrlManager().OnTimer(1, kTick);
        }
        const std::vector<PlayedFrame> shown = m_video.Frames(port);
        ASSERT_EQ(n, shown.size());
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(newSeq + i, shown[i].seq) << i;
            EXPECT_EQ(newBase + i * 40 * kMs, shown[i].recordTime) << i;
        }
        EXPECT_TRUE(m_vesko.DestroyPort(port));
    }
    // Only a live port is reset; a playback port keeps its stream.
    const int file = NewPort(VESKO_STREAM_FILE);
    EXPECT_FALSE(m_vesko.ResetStream(file));
    EXPECT_FALSE(m_vesko.ResetStream(file + 1000));
    EXPECT_TRUE(m_vesko.DestroyPort(file));
}

// Ports opened, fed and destroyed from several threads while the decode threads and the clock
// work on them: nothing is used after it is gone (the sanitizers watch), every call answers.
TEST(VeskoManagerThreads, PortsComeAndGoWhileDecoding)
{
    CRecordingVideoOutput video;
    CRecordingAudioOutput audio;
    CVeskoManager vesko(&video, &audio, 4, kTick, true);
    ASSERT_TRUE(vesko.Initial());
    CStreamClip clip;
    ASSERT_TRUE(clip.Load(ClipPath("h264_176x144.264"), false));
    std::vector<std::vector<unsigned char>> packets;
    for (size_t i = 0; i < clip.Units().size(); ++i) {
        const CStreamClip::AccessUnit& unit = clip.Units()[i];
        packets.push_back(CPacketBuilder::Build(
            CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, 176, 144, i * 40 * kMs),
            unit.bytes));
    }
    int group = 0;
    ASSERT_TRUE(vesko.CreateSyncStartPlay(group));

    std::atomic<int> failures(0);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int round = 0; round < 25; ++round) {
                int port = 0;
                const unsigned mode = 1 + static_cast<unsigned>((w + round) % 3);
                bool ok = vesko.CreatePort(port) && vesko.SetStreamOpenMode(port, mode);
                ok = ok && (round % 4 == 0 && mode == VESKO_STREAM_FILE
                                ? vesko.OpenSyncStartStream(port, 0, group)
                                : vesko.OpenStream(port, 0));
                ok = ok && vesko.PlayAudio(port);
                for (size_t i = 0; ok && i < packets.size(); ++i) {
                    vesko.GetDecodeManager().InputData(port, packets[i].data(),
                                                       static_cast<int>(packets[i].size()));
                    if (i == packets.size() / 2 && round % 2)
                        vesko.CloseStream(port);
                }
                ok = ok && vesko.DestroyPort(port);
                if (!ok)
                    ++failures;
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(vesko.GetPlayCtrlManager().IsClockStop()) << "no stream is open";
    EXPECT_TRUE(vesko.GetPlayCtrlManager().DestroySyncStartPlay(group));
    EXPECT_TRUE(vesko.Quit());
}

// Packets that arrive one at a time, each after the decode threads ran out of work, are all
// decoded: an idle thread is woken by the next packet of any port.
TEST(VeskoManagerThreads, PacketsAfterIdleSpellsAreDecoded)
{
    CRecordingVideoOutput video;
    CRecordingAudioOutput audio;
    CVeskoManager vesko(&video, &audio, 2, kTick, true);
    ASSERT_TRUE(vesko.Initial());
    CStreamClip clip;
    ASSERT_TRUE(clip.Load(ClipPath("h264_176x144.264"), false));

    // Audio-only ports play every picture on the next tick, so only decoding is waited for.
    int ports[2] = {0, 0};
    for (int& port : ports) {
        ASSERT_TRUE(vesko.CreatePort(port));
        ASSERT_TRUE(vesko.SetStreamOpenMode(port, VESKO_STREAM_AUDIO));
        ASSERT_TRUE(vesko.OpenStream(port, 0));
    }
    const size_t n = clip.Units().size();
    size_t shown = 0;
    for (int port : ports) {
        for (size_t i = 0; i < n; ++i) {
            const CStreamClip::AccessUnit& unit = clip.Units()[i];
            const std::vector<unsigned char> packet = CPacketBuilder::Build(
                CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, 176, 144,
                                      i * 40 * kMs, 0, static_cast<tuint32>(i)),
                unit.bytes);
            ASSERT_TRUE(vesko.GetDecodeManager().InputData(port, packet.data(),
                                                           static_cast<int>(packet.size())));
            // Completion is waited for; the limit only stops a run whose wake-up was lost.
            ASSERT_TRUE(video.WaitFor(++shown)) << "port " << port << " packet " << i;
        }
    }
    for (int port : ports) {
        const std::vector<PlayedFrame> frames = video.Frames(port);
        ASSERT_EQ(frames.size(), n);
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(frames[i].seq, i);
        EXPECT_TRUE(vesko.DestroyPort(port));
    }
    EXPECT_TRUE(vesko.Quit());
}
