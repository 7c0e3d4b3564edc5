#include "CAudioPlayCtrl.h"
#include "CFilePlayCtrl.h"
#include "CPlayCtrlManager.h"
#include "CPrecisionClock.h"
#include "CRealtimePlayCtrl.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const unsigned kTick = 8000; // microseconds

// Controllers driven by calling their tick by hand.
class PlayCtrlTest : public ::testing::Test
{
protected:
    // Pushes a frame of the kind; true when the controller took it.
    bool Push(CPlayCtrlBase& ctrl, tuint32 kind, tuint64 displayMs, tuint32 seq = 0)
    {
        CDecodeFrame* frame = MakeFrame(kind, displayMs * kMs, seq);
        const bool taken = ctrl.PushFrame(frame);
        frame->Release();
        return taken;
    }
    bool PushPicture(CPlayCtrlBase& ctrl, tuint64 displayMs, tuint32 seq = 0)
    {
        return Push(ctrl, DECODE_FRAME_PICTURE, displayMs, seq);
    }
    // Ticks until the display shows count pictures; the number of ticks, or -1.
    int TicksUntilShown(CPlayCtrlBase& ctrl, size_t count, int limit = 2000)
    {
        for (int ticks = 1; ticks <= limit; ++ticks) {
            ctrl.OnTimer(kTick);
            if (m_video.Frames().size() >= count)
                return ticks;
        }
        return -1;
    }

    CRecordingVideoOutput m_video;
    CRecordingAudioOutput m_audio;
};

} // namespace

TEST_F(PlayCtrlTest, RealtimeStartsAfterThreePicturesAndPacesByTime)
{
    CRealtimePlayCtrl ctrl(m_video, m_audio, 1);
    ASSERT_TRUE(PushPicture(ctrl, 1000));
    ASSERT_TRUE(PushPicture(ctrl, 1040));
    ctrl.OnTimer(kTick);
    EXPECT_TRUE(m_video.Frames().empty()) << "still buffering";
    ASSERT_TRUE(PushPicture(ctrl, 1080));
    ctrl.OnTimer(kTick);
    ASSERT_EQ(m_video.Frames().size(), 1u) << "the first picture on the next tick";
    // The second picture lies 40 ms after the base: not on ticks 2 to 4 (32 ms is more than
    // half a tick early), on tick 5.
    for (int tick = 2; tick <= 4; ++tick) {
        ctrl.OnTimer(kTick);
        EXPECT_EQ(m_video.Frames().size(), 1u) << "tick " << tick;
    }
    ctrl.OnTimer(kTick);
    EXPECT_EQ(m_video.Frames().size(), 2u);
    EXPECT_EQ(ctrl.GetElapsed(), 40000);
}

TEST_F(PlayCtrlTest, RealtimeOverflowCatchesUpAtOneAndAHalfTimes)
{
    CRealtimePlayCtrl ctrl(m_video, m_audio, 1);
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(PushPicture(ctrl, 40 * i));
    EXPECT_FALSE(PushPicture(ctrl, 360)) << "the tenth finds the queue full";
    EXPECT_TRUE(ctrl.IsCatchingUp());

    ctrl.OnTimer(kTick); // the first picture becomes the base
    EXPECT_EQ(ctrl.GetElapsed(), 12000);
    ctrl.OnTimer(kTick);
    EXPECT_EQ(ctrl.GetElapsed(), 24000) << "8 ms of play plus half a tick per tick";

    ctrl.OnDecodeBufFull();
    EXPECT_EQ(ctrl.GetQueueLimit(), 3u) << "while catching up the limit drops to the threshold";
    EXPECT_FALSE(PushPicture(ctrl, 360));

    int ticks = 0;
    while (ctrl.IsCatchingUp() && ticks++ < 200)
        ctrl.OnTimer(kTick);
    EXPECT_FALSE(ctrl.IsCatchingUp());
    EXPECT_LE(ctrl.GetQueuedCount(), 3);
    EXPECT_EQ(ctrl.GetQueueLimit(), 9u);
}

// A slow display keeps the clock thread past its next expiries: a live port still plays by
// real time, so every picture due by then is played on the next tick (the display draws the
// newest) and the ones behind are not held back; a port that is not playing stays put.
TEST_F(PlayCtrlTest, RealtimeCountsMissedTicks)
{
    struct Case {
        unsigned missed;
        long long elapsed;      // after the base tick, the missed ticks and one more tick
        size_t played;          // pictures handed to the display
        tuint64 newestMs;       // display time of the last one
        bool playing;
    };
    // Pictures every 40 ms from 0 to 320 ms; the base tick plays the first at 8 ms of play.
    const Case cases[] = {
        {0, 16000, 1, 0, true},
        {1, 24000, 1, 0, true},
        {9, 88000, 3, 80, true},   // 80 ms is due at 88 ms, 120 ms is not
        {37, 312000, 8, 280, true},
        {38, 0, 9, 320, false},    // the queue ran empty: waits for three pictures again
        {200, 0, 9, 320, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missed);
        m_video.Clear();
        CRealtimePlayCtrl ctrl(m_video, m_audio, 1);
        ctrl.OnMissedTicks(kTick, 50);
        EXPECT_EQ(ctrl.GetElapsed(), 0) << "nothing counts before it plays";
        for (int i = 0; i < 9; ++i)
            ASSERT_TRUE(PushPicture(ctrl, 40 * i, static_cast<tuint32>(i)));
        ctrl.OnTimer(kTick);
        ASSERT_EQ(m_video.Frames().size(), 1u);
        ctrl.OnMissedTicks(kTick, c.missed);
        ctrl.OnTimer(kTick);
        const std::vector<PlayedFrame> played = m_video.Frames();
        ASSERT_EQ(played.size(), c.played);
        EXPECT_EQ(played.back().displayTime, c.newestMs * kMs);
        for (size_t i = 0; i < played.size(); ++i)
            EXPECT_EQ(played[i].seq, i) << "in order";
        EXPECT_EQ(ctrl.IsPlaying(), c.playing);
        EXPECT_EQ(ctrl.GetElapsed(), c.elapsed);
    }
}

// Pictures that come late and fill the queue do not move the time base onto the oldest of
// them: after a stall they are all due at once (the display draws the newest), instead of
// being played out again in real time behind it.
TEST_F(PlayCtrlTest, RealtimeOverflowKeepsTheTimeBase)
{
    CRealtimePlayCtrl ctrl(m_video, m_audio, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PushPicture(ctrl, 40 * i, static_cast<tuint32>(i)));
    ctrl.OnTimer(kTick); // the base: the picture of 0 ms at 8 ms of play
    ctrl.OnMissedTicks(kTick, 40);
    for (int i = 3; i < 10; ++i)
        ASSERT_TRUE(PushPicture(ctrl, 40 * i, static_cast<tuint32>(i)));
    EXPECT_FALSE(PushPicture(ctrl, 400, 10)) << "the queue is full";
    EXPECT_TRUE(ctrl.IsCatchingUp());
    ctrl.OnTimer(kTick);
    // 336 ms of play and half a tick of catching up: every picture up to 320 ms; the one
    // left ends the catching up.
    const std::vector<PlayedFrame> played = m_video.Frames();
    ASSERT_EQ(played.size(), 9u);
    EXPECT_EQ(played.back().displayTime, 320 * kMs);
    EXPECT_EQ(ctrl.GetQueuedCount(), 1);
    EXPECT_FALSE(ctrl.IsCatchingUp());
    EXPECT_EQ(ctrl.GetQueueLimit(), 9u);
    ctrl.OnTimer(kTick);
    EXPECT_EQ(m_video.Frames().size(), 10u);
}

TEST_F(PlayCtrlTest, RealtimeStartBufferChangesOnlyWhileWaiting)
{
    CRealtimePlayCtrl ctrl(m_video, m_audio, 1);
    EXPECT_TRUE(ctrl.AdjustDISFrameNum(10));
    EXPECT_EQ(ctrl.GetStartThreshold(), 10u);
    EXPECT_EQ(ctrl.GetQueueLimit(), 16u);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(PushPicture(ctrl, 40 * i));
    EXPECT_TRUE(ctrl.IsPlaying());
    EXPECT_FALSE(ctrl.AdjustDISFrameNum(6));
    EXPECT_FALSE(ctrl.Pause());
    EXPECT_FALSE(ctrl.Fast());
    EXPECT_FALSE(ctrl.Next());
}

TEST_F(PlayCtrlTest, FileSpeedScalesTheTick)
{
    struct Case {
        int faster; // Fast() calls, negative for Slow()
        long long perTick;
        bool lastAccepted;
    };
    const Case cases[] = {
        {0, 8000, true},   {2, 32000, true},  {-1, 4000, true},
        {5, 256000, true}, {6, 256000, false}, {-5, 250, true}, {-6, 250, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faster);
        CFilePlayCtrl ctrl(m_video, m_audio, 1);
        bool accepted = true;
        for (int i = 0; i < (c.faster > 0 ? c.faster : -c.faster); ++i)
            accepted = c.faster > 0 ? ctrl.Fast() : ctrl.Slow();
        EXPECT_EQ(accepted, c.lastAccepted) << "speeds stop at 1/32 and 32";
        ASSERT_TRUE(PushPicture(ctrl, 0));
        ctrl.OnTimer(kTick);
        ctrl.OnTimer(kTick);
        EXPECT_EQ(ctrl.GetElapsed(), 2 * c.perTick);
    }
}

TEST_F(PlayCtrlTest, FileSkipsLongGapsOnly)
{
    struct Case {
        const char* name;
        tuint64 gapMs;
        int ticks; // from the first picture to the second
    };
    // 10 s ahead: the tick that shows the first picture finds the gap and brings the second
    // to 128 ticks (1.024 s) later. 3 s: played out in real time (the first picture was shown
    // at 8 ms of play).
    const Case cases[] = {{"10 s gap", 10000, 128}, {"3 s gap", 3000, 374}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_video.Clear();
        CFilePlayCtrl ctrl(m_video, m_audio, 1);
        ASSERT_TRUE(PushPicture(ctrl, 5000));
        ASSERT_TRUE(PushPicture(ctrl, 5000 + c.gapMs));
        ASSERT_EQ(TicksUntilShown(ctrl, 1), 1);
        EXPECT_EQ(TicksUntilShown(ctrl, 2), c.ticks);
    }
}

TEST_F(PlayCtrlTest, FilePauseStepAndEnd)
{
    CFilePlayCtrl ctrl(m_video, m_audio, 1);
    int ends = 0;
    ctrl.SetFileEndCBFun([](int, void* user) { ++*static_cast<int*>(user); }, &ends);
    ASSERT_TRUE(PushPicture(ctrl, 0, 0));
    ASSERT_TRUE(Push(ctrl, DECODE_FRAME_AUDIO, 10));
    ASSERT_TRUE(PushPicture(ctrl, 40, 1));
    ASSERT_TRUE(PushPicture(ctrl, 80, 2));
    ASSERT_TRUE(Push(ctrl, DECODE_FRAME_FILE_END, 0));
    ASSERT_TRUE(PushPicture(ctrl, 120, 3));
    EXPECT_FALSE(PushPicture(ctrl, 160)) << "the seventh frame";

    EXPECT_TRUE(ctrl.Pause());
    for (int i = 0; i < 20; ++i)
        ctrl.OnTimer(kTick);
    EXPECT_TRUE(m_video.Frames().empty()) << "a paused port plays nothing";

    // Steps play the samples and markers up to and including the next picture.
    EXPECT_TRUE(ctrl.Next());
    EXPECT_TRUE(ctrl.Next());
    EXPECT_EQ(m_video.Frames().size(), 2u);
    EXPECT_EQ(m_audio.Frames().size(), 1u);
    EXPECT_TRUE(ctrl.Next());
    EXPECT_EQ(ends, 0) << "the marker after the third picture is not played yet";

    // Resuming shows the next frame at once: the marker, then the last picture.
    EXPECT_TRUE(ctrl.Pause());
    ctrl.OnTimer(kTick);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(m_video.Frames().size(), 4u);
    EXPECT_FALSE(ctrl.Next()) << "empty queue";
}

// A step on a paused port that holds no picture yet (its stream ran dry) is kept: the next
// picture to come is shown on the next tick, and only that one. Resuming drops the step.
TEST_F(PlayCtrlTest, FileStepWithNothingQueuedShowsThePictureToCome)
{
    for (bool resumedBetween : {false, true}) {
        SCOPED_TRACE(resumedBetween ? "resumed and paused again" : "still paused");
        m_video.Clear();
        CFilePlayCtrl ctrl(m_video, m_audio, 1);
        EXPECT_TRUE(ctrl.Pause());
        EXPECT_FALSE(ctrl.Next()) << "nothing to show yet";
        if (resumedBetween) {
            EXPECT_TRUE(ctrl.Pause());
            EXPECT_TRUE(ctrl.Pause());
        }
        ctrl.OnTimer(kTick);
        EXPECT_TRUE(m_video.Frames().empty());
        ASSERT_TRUE(Push(ctrl, DECODE_FRAME_AUDIO, 0));
        ASSERT_TRUE(PushPicture(ctrl, 40, 1));
        ASSERT_TRUE(PushPicture(ctrl, 80, 2));
        for (int i = 0; i < 20; ++i)
            ctrl.OnTimer(kTick);
        EXPECT_EQ(m_video.Frames().size(), resumedBetween ? 0u : 1u);
    }
}

TEST_F(PlayCtrlTest, AudioPortPlaysEverythingOnTheNextTick)
{
    CAudioPlayCtrl ctrl(m_video, m_audio, 3);
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(Push(ctrl, DECODE_FRAME_AUDIO, 1000 * i));
    EXPECT_FALSE(Push(ctrl, DECODE_FRAME_AUDIO, 0)) << "the 33rd";
    ctrl.OnTimer(kTick);
    EXPECT_EQ(m_audio.Frames().size(), 32u);
    EXPECT_EQ(ctrl.GetQueuedCount(), 0);
    EXPECT_FALSE(ctrl.Pause());
}

TEST_F(PlayCtrlTest, DisplayCallbackDescribesEachKind)
{
    struct Seen {
        FRAME_TYPE type;
        FRAME_INFO info;
    };
    std::vector<Seen> seen;
    CAudioPlayCtrl ctrl(m_video, m_audio, 3);
    ctrl.SetDisplayCBFun(
        [](int, const FRAME_TYPE& t, const FRAME_INFO& i, void* user) {
            static_cast<std::vector<Seen>*>(user)->push_back({t, i});
        },
        &seen);
    struct Case {
        tuint32 kind;
        bool called;
        bool data;
        bool audio;
        int width;
        unsigned format;
    };
    const Case cases[] = {
        {DECODE_FRAME_AUDIO, true, true, true, 0, 1},
        {DECODE_FRAME_PICTURE, true, true, false, 4, CVideoOutput::SUPPORTED_COMPRESSION},
        {DECODE_FRAME_FILE_END, false, false, false, 0, 0},
        {DECODE_FRAME_AUDIO_EMPTY, true, false, true, 0, 1},
        {DECODE_FRAME_VIDEO_EMPTY, true, false, false, 4, CVideoOutput::SUPPORTED_COMPRESSION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        seen.clear();
        ASSERT_TRUE(Push(ctrl, c.kind, 123, 9));
        ctrl.OnTimer(kTick);
        ASSERT_EQ(seen.size(), c.called ? 1u : 0u);
        if (!c.called)
            continue;
        EXPECT_EQ(seen[0].type.pData != nullptr, c.data);
        EXPECT_EQ(seen[0].type.iLength, c.data ? 16 : 0);
        EXPECT_EQ(seen[0].type.dwSeqIndex, 9u);
        EXPECT_EQ(seen[0].type.bAudio, c.audio);
        EXPECT_EQ(seen[0].info.iWidth, c.width);
        EXPECT_EQ(seen[0].info.ullTime, 123 * kMs);
        EXPECT_EQ(seen[0].info.dwFormat, c.format);
    }
}

// One wake-up after missed periods: live ports move on by all of them, file ports (and their
// pictures) by one period, as the clock always advanced them.
TEST(PlayClock, LivePortsFollowMissedPeriodsFilePortsDoNot)
{
    CRecordingVideoOutput video;
    CRecordingAudioOutput audio;
    CPlayCtrlManager manager(video, audio, CPlayCtrlManager::DEFAULT_PERIOD, false);
    ASSERT_TRUE(manager.OpenPlayCtrl(1, VESKO_STREAM_REALTIME));
    ASSERT_TRUE(manager.OpenPlayCtrl(2, VESKO_STREAM_FILE));
    for (int i = 0; i < 4; ++i) {
        for (int port : {1, 2}) {
            CDecodeFrame* frame = MakeFrame(DECODE_FRAME_PICTURE, i * 40 * kMs);
            ASSERT_TRUE(manager.PushDecodeFrame(port, frame));
            frame->Release();
        }
    }
    manager.OnTicks(1, kTick, 1);
    manager.OnTicks(1, kTick, 10);
    auto elapsed = [&](int port) {
        return static_cast<CTimedPlayCtrl*>(manager.GetPlayCtrl(port))->GetElapsed();
    };
    EXPECT_EQ(elapsed(1), 88000);
    EXPECT_EQ(elapsed(2), 16000);
    EXPECT_EQ(video.Frames(1).size(), 3u);
    EXPECT_EQ(video.Frames(2).size(), 1u);
}

namespace {
// A clock whose first tick keeps its thread busy for a while.
class CBusyClock : public CPrecisionClock
{
public:
    CBusyClock() : CPrecisionClock(kTick, true) {}
    ~CBusyClock() override { StopClock(); }
    void OnTimer(unsigned, unsigned) override {}
    void OnTicks(unsigned, unsigned, unsigned count) override
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        m_counts.push_back(count);
        m_cond.notify_all();
        if (m_counts.size() == 1) {
            guard.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    std::vector<unsigned> WaitForWakeUps(size_t n)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        m_cond.wait_for(guard, std::chrono::seconds(30), [&] { return m_counts.size() >= n; });
        return m_counts;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<unsigned> m_counts;
};
} // namespace

// The wake-up after a tick that kept the thread busy for 50 ms reports the periods that passed.
TEST(PlayClock, WakeUpAfterABusyTickCountsThePeriodsPassed)
{
    CBusyClock clock;
    ASSERT_TRUE(clock.StartClock());
    const std::vector<unsigned> counts = clock.WaitForWakeUps(2);
    clock.StopClock();
    ASSERT_GE(counts.size(), 2u);
    EXPECT_GE(counts[1], 6u) << "50 ms are six periods of 8 ms";
    EXPECT_GE(clock.GetOverrunCount(), counts[1] - 1);
}

TEST(PlayClock, RunsExactlyWhileAControllerExists)
{
    CRecordingVideoOutput video;
    CRecordingAudioOutput audio;
    CPlayCtrlManager manager(video, audio);
    EXPECT_TRUE(manager.IsClockStop());
    ASSERT_TRUE(manager.OpenPlayCtrl(1, VESKO_STREAM_FILE));
    ASSERT_TRUE(manager.OpenPlayCtrl(2, VESKO_STREAM_AUDIO));
    EXPECT_FALSE(manager.IsClockStop());
    EXPECT_FALSE(manager.OpenPlayCtrl(2, VESKO_STREAM_FILE)) << "one controller per port";
    EXPECT_FALSE(manager.OpenPlayCtrl(3, 7)) << "no controller for mode 7";
    EXPECT_TRUE(manager.ClosePlayCtrl(1));
    EXPECT_FALSE(manager.IsClockStop());
    EXPECT_TRUE(manager.ClosePlayCtrl(2));
    EXPECT_TRUE(manager.IsClockStop());
    EXPECT_FALSE(manager.ClosePlayCtrl(2));
    ASSERT_TRUE(manager.OpenPlayCtrl(4, VESKO_STREAM_REALTIME));
    EXPECT_FALSE(manager.IsClockStop()) << "a new clock for the next port";
}
