/*
 * Drives a decode manager and a play controller manager together, with recording outputs standing
 * in for screen and sound, and follows packets from input to played picture. A packet enters a
 * port's ring, a decode pass turns it into a frame, the frame goes to that port's controller, and
 * a clock tick plays it. Tests with filler payloads look only at what the ring accepts, while
 * tests with the clip also decode and play. A port has to be opened in the decode manager before
 * its packets count, and in the play controller manager before its pictures can be played.
 */
#include "CDecodeManager.h"
#include "CPacketBuilder.h"
#include "CPlayCtrlManager.h"
#include "CRealtimePlayCtrl.h"
#include "CStreamClip.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ZORM_DEFINE;

namespace {

// Used both to build the play controller manager and as the time passed in each hand-made tick, so
// the two agree.
const unsigned kPeriod = CPlayCtrlManager::DEFAULT_PERIOD;

// The payload is filler that no decoder could use, so tests built on these packets check queueing
// and run no decode pass. Delta frames are given 0 x 0, because the ring takes its size from key
// frames.
std::vector<unsigned char> VideoPacket(bool key, int width, int height, size_t payload,
                                       tuint64 timestamp = 0)
{
    return CPacketBuilder::Build(
        CPacketBuilder::Video(key, CPacketBuilder::FOURCC_H264, width, height, timestamp),
        std::vector<unsigned char>(payload, 0x17));
}

// Decode passes and clock ticks run by hand on this thread.
class DecodeManagerTest : public ::testing::Test
{
protected:
    // The decode manager holds on to the play controller manager, which in turn uses the two
    // outputs. The members are therefore declared outputs first, decode manager after its
    // controller manager, so that construction and destruction follow that dependency.
    DecodeManagerTest() : m_playCtrl(m_video, m_audio, kPeriod, false), m_decode(m_playCtrl, 0) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_decode.Initial());
        ASSERT_TRUE(m_clip.Load(ClipPath("h264_176x144.264"), false));
    }
    // Decoding stops first, since it is the side that pushes frames into the controllers.
    void TearDown() override
    {
        m_decode.Quit();
        m_playCtrl.Quit();
    }

    // True does not mean queued: a malformed packet, or one dropped while waiting for a key frame,
    // also gives true. False means the packet was refused, for example for lack of room, so tests
    // check the task count as well.
    bool Input(int port, const std::vector<unsigned char>& packet)
    {
        return m_decode.InputData(port, packet.data(), static_cast<int>(packet.size()));
    }
    // Pictures are stamped 40 ms apart with a record time of 0, so the timestamp serves as record
    // time and picture i plays with i * 40 ms. The index also travels as the sequence number,
    // which lets tests check order.
    bool InputClip(int port, size_t i)
    {
        const CStreamClip::AccessUnit& unit = m_clip.Units()[i];
        return Input(port, CPacketBuilder::Build(
                               CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, 176,
                                                     144, i * 40 * kMs, 0, static_cast<tuint32>(i)),
                               unit.bytes));
    }
    // The numbers start at -1, which no size or count can be, so a failed query is not mistaken
    // for an empty port.
    struct State {
        int buffer = -1;
        int queued = -1;
        int tasks = -1;
        bool pending = false;
    };
    State PortState(int port)
    {
        State s;
        EXPECT_TRUE(m_decode.GetPortState(port, s.buffer, s.queued, s.tasks, s.pending));
        return s;
    }
    // Ends at the first pass that finds nothing to do. That can leave packets queued: a port whose
    // frame is waiting for a full controller gives no work until a tick makes room.
    void DecodeAll()
    {
        while (m_decode.DecodeProc()) {
        }
    }

    CRecordingVideoOutput m_video;
    CRecordingAudioOutput m_audio;
    CPlayCtrlManager m_playCtrl;
    CDecodeManager m_decode;
    CStreamClip m_clip;
};

} // namespace

TEST_F(DecodeManagerTest, MalformedPacketsAreAcceptedAndDropped)
{
    ASSERT_TRUE(m_decode.OpenPort(1, VESKO_STREAM_FILE));
    // An intact packet is 56 bytes of headers, a 12-byte extension and 100 bytes of payload, 168
    // in all. The damaged copies below each differ from it in one respect, so the drop can be put
    // down to that damage alone.
    const std::vector<unsigned char> good = VideoPacket(true, 176, 144, 100);
    std::vector<unsigned char> badMagic = good;
    badMagic[0] = 'X';
    std::vector<unsigned char> shortOfPayload = good;
    shortOfPayload.pop_back();
    std::vector<unsigned char> hugeLength = good;
    // The payload length sits 4 bytes into the frame header, which starts at byte 32. Adding the
    // 56 header bytes to this value in 32 bits would wrap round to 40, less than the packet really
    // holds, so a length check done that way would pass.
    const tuint32 announced = 0xFFFFFFF0u;
    std::memcpy(hugeLength.data() + 36, &announced, 4);

    struct Case {
        const char* name;
        std::vector<unsigned char> packet;
        int length; // 0: the packet's size
    };
    const Case cases[] = {
        {"55 bytes", std::vector<unsigned char>(good.begin(), good.begin() + 55), 0},
        {"magic other than SHFL", badMagic, 0},
        {"shorter than its headers announce", shortOfPayload, 0},
        {"payload length near 4 GB", hugeLength, 0},
        {"negative length", good, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int length = c.length ? c.length : static_cast<int>(c.packet.size());
        EXPECT_TRUE(m_decode.InputData(1, c.packet.data(), length));
        EXPECT_EQ(PortState(1).tasks, 0);
    }
    EXPECT_TRUE(m_decode.InputData(1, nullptr, 100));
    EXPECT_TRUE(Input(99, good)) << "a port without decode state drops the packet";
    // The undamaged packet goes in last and is queued, which shows that the drops before it left
    // the port usable.
    EXPECT_TRUE(Input(1, good));
    EXPECT_EQ(PortState(1).tasks, 1);
}

TEST_F(DecodeManagerTest, KeyFramesSizeTheRing)
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool extension;
        int buffer;
    };
    // The ring gets four bytes per pixel: 1920 x 1080 x 4 = 8294400, already a whole number of
    // 4096-byte pages. For 65535 x 65535 the product is about 17 thousand million, beyond 32 bits,
    // and the result has to be the limit rather than a wrapped small number. With no size read
    // there is no ring, and the packet is refused.
    const Case cases[] = {
        {"1080p", 1920, 1080, true, 8294400},
        {"largest picture, cut to the limit", 65535, 65535, true, CBipBuffer::MAX_SIZE},
        {"key frame without extension reads no size", 1000, 1000, false, 0},
    };
    int port = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_decode.OpenPort(port, VESKO_STREAM_FILE));
        CPacketBuilder::Frame key =
            CPacketBuilder::Video(true, CPacketBuilder::FOURCC_H264, c.width, c.height, 0);
        key.extension = c.extension;
        // Without an extension the payload starts with what would read as a picture size.
        std::vector<unsigned char> payload(2000, 0);
        std::memcpy(payload.data(), &key.ext, sizeof(key.ext));
        const bool taken = Input(port, CPacketBuilder::Build(key, payload));
        EXPECT_EQ(taken, c.buffer > 0);
        EXPECT_EQ(PortState(port).buffer, c.buffer);
        if (c.buffer > 0) {
            EXPECT_TRUE(Input(port, VideoPacket(false, 0, 0, 50000)));
            EXPECT_EQ(PortState(port).buffer, c.buffer) << "a delta frame fits without resizing";
            EXPECT_EQ(PortState(port).tasks, 2);
        }
        ++port;
    }
}

TEST_F(DecodeManagerTest, VideoBeforeTheFirstKeyFrameIsDropped)
{
    ASSERT_TRUE(m_decode.OpenPort(1, VESKO_STREAM_REALTIME));
    // Gives the port a ring before any key frame arrives, so that room is not the reason the delta
    // frames go missing.
    ASSERT_TRUE(m_decode.AdjustBufPoolSize(1, 100000));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Input(1, VideoPacket(false, 0, 0, 100)));
    EXPECT_EQ(PortState(1).tasks, 0);
    EXPECT_TRUE(Input(1, VideoPacket(true, 176, 144, 100)));
    EXPECT_TRUE(Input(1, VideoPacket(false, 0, 0, 100)));
    EXPECT_EQ(PortState(1).tasks, 2);
}

// A realtime video packet that does not fit tells the controller and drops the port's video
// up to the next key frame; a file port only refuses the packet; audio never starts dropping.
TEST_F(DecodeManagerTest, FullRingRulesByMode)
{
    struct Case {
        const char* name;
        unsigned mode;
        bool deltaAfterOverflowQueued;
    };
    const Case cases[] = {{"realtime", VESKO_STREAM_REALTIME, false},
                          {"file", VESKO_STREAM_FILE, true}};
    int port = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_decode.OpenPort(port, c.mode));
        ASSERT_TRUE(m_playCtrl.OpenPlayCtrl(port, c.mode));
        // 51200 is twelve and a half pages of 4096 bytes and is rounded up to thirteen, 53248. The
        // small key frame that follows does not resize a ring that already exists. With its 30000
        // bytes queued, another 30000 cannot fit, while 100 can.
        ASSERT_TRUE(m_decode.AdjustBufPoolSize(port, 51200));
        ASSERT_EQ(PortState(port).buffer, 53248);

        ASSERT_TRUE(Input(port, VideoPacket(true, 176, 144, 30000)));
        const std::vector<unsigned char> audio = CPacketBuilder::Build(
            CPacketBuilder::Audio(1, 0), std::vector<unsigned char>(30000, 0xD5));
        EXPECT_FALSE(Input(port, audio)) << "audio that does not fit";
        EXPECT_TRUE(Input(port, VideoPacket(false, 0, 0, 100))) << "audio changed nothing";
        EXPECT_EQ(PortState(port).tasks, 2);

        if (c.mode == VESKO_STREAM_REALTIME) {
            // Fill the controller's queue so that it is catching up.
            for (int i = 0; i < 10; ++i) {
                CDecodeFrame* frame = MakeFrame(DECODE_FRAME_PICTURE, i * 40 * kMs);
                // The test lets go of its own reference straight after the push, whether or not
                // the controller took the frame.
                m_playCtrl.PushDecodeFrame(port, frame);
                frame->Release();
            }
        }
        EXPECT_FALSE(Input(port, VideoPacket(false, 0, 0, 30000)));
        // Accepted in both modes, but only the file port queues it. The realtime port is now
        // waiting for a key frame and drops it, although there is room.
        EXPECT_TRUE(Input(port, VideoPacket(false, 0, 0, 100)));
        EXPECT_EQ(PortState(port).tasks, c.deltaAfterOverflowQueued ? 3 : 2);
        if (c.mode == VESKO_STREAM_REALTIME) {
            // The cast holds only because this port was opened in realtime mode.
            auto* ctrl = static_cast<CRealtimePlayCtrl*>(m_playCtrl.GetPlayCtrl(port));
            EXPECT_EQ(ctrl->GetQueueLimit(), CRealtimePlayCtrl::START_THRESHOLD)
                << "the controller heard of the overflow";
            EXPECT_TRUE(Input(port, VideoPacket(true, 176, 144, 100)));
            EXPECT_TRUE(Input(port, VideoPacket(false, 0, 0, 100)));
            EXPECT_EQ(PortState(port).tasks, 4) << "video flows again from the key frame";
        }
        ++port;
    }
}

TEST_F(DecodeManagerTest, EndMarkerThatDoesNotFitGrowsTheRingWithThePacketsItHolds)
{
    ASSERT_TRUE(m_decode.OpenPort(1, VESKO_STREAM_FILE));
    ASSERT_TRUE(m_decode.AdjustBufPoolSize(1, 51200));
    ASSERT_TRUE(Input(1, VideoPacket(true, 176, 144, 50000)));
    const int picture = PortState(1).queued;
    const std::vector<unsigned char> end =
        CPacketBuilder::Build(CPacketBuilder::End(0), std::vector<unsigned char>(10000, 0));
    EXPECT_TRUE(Input(1, end));
    const State s = PortState(1);
    // 53248 + 20000 = 73248, which rounds up to 18 pages of 4096 bytes, 73728.
    EXPECT_EQ(s.buffer, 73728) << "53248 + 2 x 10000, in pages";
    EXPECT_EQ(s.tasks, 2) << "the picture before the marker stays";
    EXPECT_EQ(s.queued, picture + 10000);
}

// A full ring whose packets wrap around its end grows for the marker; every picture before it
// is still decoded and played, in order, and then the file ends.
TEST_F(DecodeManagerTest, EveryPictureBeforeAGrowingEndMarkerIsPlayed)
{
    ASSERT_TRUE(m_decode.OpenPort(1, VESKO_STREAM_FILE));
    ASSERT_TRUE(m_playCtrl.OpenPlayCtrl(1, VESKO_STREAM_FILE));
    ASSERT_TRUE(m_decode.AdjustBufPoolSize(1, 16384));
    size_t fed = 0;
    for (; fed < 3; ++fed)
        ASSERT_TRUE(InputClip(1, fed));
    // Decoding the first three pictures frees the front of the ring, so the packets fed next can
    // run past its end and continue at the start. No decode pass runs while the ring fills.
    DecodeAll();
    const size_t units = m_clip.Units().size();
    // A refused unit is not counted, so fed ends as the number of pictures that really went in and
    // must come out again.
    while (fed < units && InputClip(1, fed))
        ++fed;
    ASSERT_LT(fed, units) << "the clip fills the ring";
    ASSERT_GT(PortState(1).tasks, 1);

    const std::vector<unsigned char> end =
        CPacketBuilder::Build(CPacketBuilder::End(0), std::vector<unsigned char>(8000, 0));
    ASSERT_TRUE(Input(1, end));
    // The tick limit makes a stuck port fail the test instead of hanging it.
    for (int tick = 0; tick < 400 && m_video.Frames(1).size() < fed; ++tick) {
        m_playCtrl.OnTimer(1, kPeriod);
        DecodeAll();
    }
    const std::vector<PlayedFrame> played = m_video.Frames(1);
    ASSERT_EQ(played.size(), fed);
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(played[i].recordTime, i * 40 * kMs);
    EXPECT_EQ(PortState(1).queued, 0);
}

// Frames a controller cannot take wait with the decode manager and hold back their port only;
// once the controller drains, every picture arrives, in order.
TEST_F(DecodeManagerTest, FullControllerHoldsBackItsPortOnly)
{
    ASSERT_TRUE(m_decode.OpenPort(1, VESKO_STREAM_FILE));
    ASSERT_TRUE(m_decode.OpenPort(2, VESKO_STREAM_FILE));
    ASSERT_TRUE(m_playCtrl.OpenPlayCtrl(1, VESKO_STREAM_FILE));
    ASSERT_TRUE(m_playCtrl.OpenPlayCtrl(2, VESKO_STREAM_FILE));
    for (size_t i = 0; i < 9; ++i)
        ASSERT_TRUE(InputClip(1, i));
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(InputClip(2, i));
    DecodeAll();

    State one = PortState(1);
    EXPECT_TRUE(one.pending) << "the seventh picture waits for the controller";
    // Of nine pictures, six are with the controller, one is pending and two are still in the ring.
    EXPECT_EQ(one.tasks, 2);
    EXPECT_EQ(PortState(2).tasks, 0);
    EXPECT_FALSE(PortState(2).pending);

    for (int tick = 0; tick < 200 && m_video.Frames(1).size() < 9; ++tick) {
        // One tick serves all open ports: the first argument is not a port number, and port 2
        // plays its three pictures from these same ticks.
        m_playCtrl.OnTimer(1, kPeriod);
        DecodeAll();
    }
    const std::vector<PlayedFrame> played = m_video.Frames(1);
    ASSERT_EQ(played.size(), 9u);
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].seq, i);
        EXPECT_EQ(played[i].recordTime, i * 40 * kMs);
    }
    EXPECT_EQ(m_video.Frames(2).size(), 3u);
}

TEST_F(DecodeManagerTest, ClosedPortDropsItsPacketsAndPendingFrame)
{
    ASSERT_TRUE(m_decode.OpenPort(1, VESKO_STREAM_FILE));
    ASSERT_TRUE(m_playCtrl.OpenPlayCtrl(1, VESKO_STREAM_FILE));
    for (size_t i = 0; i < 9; ++i)
        ASSERT_TRUE(InputClip(1, i));
    DecodeAll();
    ASSERT_TRUE(PortState(1).pending);

    EXPECT_TRUE(m_decode.ClosePort(1));
    EXPECT_FALSE(m_decode.ClosePort(1));
    int buffer, queued, tasks;
    bool pending;
    EXPECT_FALSE(m_decode.GetPortState(1, buffer, queued, tasks, pending));
    // The late packet is accepted and dropped, as for a port never opened, and the pass after it
    // finds no work.
    EXPECT_TRUE(InputClip(1, 9));
    EXPECT_FALSE(m_decode.DecodeProc());
    EXPECT_TRUE(m_decode.OpenPort(1, VESKO_STREAM_FILE)) << "the port can be opened again";
}

// A live port whose oldest packet waited longer than the limit while its controller, having
// played, runs dry goes on from the newest key frame it has queued, or with none queued drops
// what it holds and waits for the next one; other ports, a recorded
// port, a controller with pictures enough and one that has not played yet (a burst at the
// start) keep every packet.
TEST_F(DecodeManagerTest, LateLivePortGoesOnFromItsQueuedKeyFrame)
{
    struct Case {
        const char* name;
        unsigned mode;
        bool recorded;
        size_t primed;      // pictures decoded before the others come (from the key at 0)
        size_t played;      // of them played before the others come
        size_t last;        // the others: primed .. last (key pictures at 0 and 10, 40 ms apart)
        int tasksAfterOnePass;
    };
    // In the first row, 3 to 19 are queued; 3 to 9 are dropped, key 10 is decoded and 11 to 19
    // remain, nine. With 3 to 9 queued there is no key, so all seven go and nothing is decoded.
    // When key 10 is itself the oldest, nothing is skipped. The rows that keep every packet lose
    // just the one decoded: 3 to 19 is 17 packets, leaving 16.
    const Case cases[] = {
        {"live, late", VESKO_STREAM_REALTIME, false, 3, 3, 19, 9},
        {"live, late, key next", VESKO_STREAM_REALTIME, false, 9, 9, 19, 9},
        {"live, no key queued: waits for the next", VESKO_STREAM_REALTIME, false, 3, 3, 9, 0},
        {"live, only the oldest is a key", VESKO_STREAM_REALTIME, false, 10, 9, 19, 9},
        {"live, controller not dry", VESKO_STREAM_REALTIME, false, 6, 1, 19, 13},
        {"live, nothing played yet", VESKO_STREAM_REALTIME, false, 1, 0, 19, 18},
        {"playback", VESKO_STREAM_FILE, false, 3, 3, 19, 16},
        {"live and recorded", VESKO_STREAM_REALTIME, true, 3, 3, 19, 16},
    };
    // Every queued packet has waited long enough; the limit itself is a clock matter.
    m_decode.SetLiveBacklogLimit(-1);
    int port = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++port;
        ASSERT_TRUE(m_decode.OpenPort(port, c.mode));
        ASSERT_TRUE(m_playCtrl.OpenPlayCtrl(port, c.mode));
        if (c.recorded) {
            ASSERT_TRUE(
                m_decode.StartDataRecord(port, (ScratchDir("late_live") + "/rec").c_str(), 0));
        }
        // The port waits for a key picture before anything else.
        for (size_t i = 0; i < c.primed; ++i) {
            ASSERT_TRUE(InputClip(port, i));
            ASSERT_TRUE(m_decode.DecodeProc());
        }
        // With played at 0 no tick runs at all, which leaves the controller in its not yet started
        // state.
        for (int tick = 0; tick < 200 && m_video.Frames(port).size() < c.played; ++tick)
            m_playCtrl.OnTimer(1, kPeriod);
        ASSERT_EQ(m_video.Frames(port).size(), c.played);
        for (size_t i = c.primed; i <= c.last; ++i)
            ASSERT_TRUE(InputClip(port, i));
        EXPECT_EQ(m_decode.DecodeProc(), c.tasksAfterOnePass > 0) << "something was decoded";
        const State s = PortState(port);
        EXPECT_EQ(s.tasks, c.tasksAfterOnePass);
        // Adds up the newest units, those that should have survived the pass. The ring counts
        // payload plus the extension of key frames; the 56 header bytes are not part of the
        // figure.
        int queued = 0;
        for (int i = 0; i < c.tasksAfterOnePass; ++i) {
            const CStreamClip::AccessUnit& unit = m_clip.Units()[c.last - i];
            queued += static_cast<int>(unit.bytes.size()) +
                      (unit.key ? FRAME_EXTENSION_INFO_LENGTH : 0);
        }
        EXPECT_EQ(s.queued, queued) << "the ring holds exactly the packets still queued";
        if (c.tasksAfterOnePass == 0) {
            ASSERT_TRUE(InputClip(port, c.last));
            EXPECT_EQ(PortState(port).tasks, 0) << "a picture before the next key is dropped";
            ASSERT_TRUE(InputClip(port, c.last + 1));
            EXPECT_EQ(PortState(port).tasks, 1) << "the next key is decoded";
        }
        // Alternates ticks and decoding because a full controller takes further pictures only
        // after it has played some.
        for (int tick = 0; tick < 500 && PortState(port).queued > 0; ++tick) {
            m_playCtrl.OnTimer(1, kPeriod);
            DecodeAll();
        }
        EXPECT_EQ(PortState(port).queued, 0) << "and gives all of it back";
        if (c.recorded) {
            EXPECT_TRUE(m_decode.StopDataRecord(port));
        }
    }
}

