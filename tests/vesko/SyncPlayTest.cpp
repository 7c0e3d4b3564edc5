/*
 * Drives lock-step and start-together groups through the play controller manager and checks which
 * pictures reach a recording video output and where each group's time stands. Frames are pushed
 * into member ports, the clock is advanced by explicit calls, and the results are read back from
 * the recorded pictures and from the group state. No real time passes, so each expected value
 * follows from the number of ticks times 8 ms. A lock-step group begins paused and needs one
 * PlayCtrlPause call to run, while a start-together group begins running.
 */
#include "CPlayCtrlManager.h"
#include "CSyncPlayCtrl.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One clock period in microseconds: 20 ticks make 160 ms of group time at normal speed.
const unsigned kTick = 8000;
// Group handles are passed to the same calls as port numbers, such as PlayCtrlPause and
// PlayCtrlNext, so they must differ from the ports 1 to 3 used here.
const int kLockStep = 100;
const int kStartTogether = 200;

// Groups played by calling the clock by hand; frames arrive as the decode threads push them.
class SyncPlayTest : public ::testing::Test
{
protected:
    SyncPlayTest() : m_manager(m_video, m_audio, kTick, false) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_manager.CreateSyncPlay(kLockStep));
        ASSERT_TRUE(m_manager.CreateSyncStartPlay(kStartTogether));
    }

    // Returns whether the port accepted the frame; false is the normal answer of a full queue. The
    // local reference is released either way, so a frame that is taken lives on only through the
    // manager's own reference. The time in ms doubles as the sequence number.
    bool Push(int port, tuint64 ms, tuint32 kind = DECODE_FRAME_PICTURE)
    {
        CDecodeFrame* frame = MakeFrame(kind, ms * kMs, static_cast<tuint32>(ms));
        const bool taken = m_manager.PushDecodeFrame(port, frame);
        frame->Release();
        return taken;
    }
    // Reads the group's state from the manager that owns its kind; a handle other than kLockStep
    // is looked up among the start-together groups. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    CSyncGroupManager::_tag_sync_play_ctrl_info State(int handle)
    {
        CSyncGroupManager::_tag_sync_play_ctrl_info state = {};
        // The cast gives both branches of the conditional the common base type, so that one
        // reference can bind to either manager.
        CSyncGroupManager& groups =
            handle == kLockStep ? static_cast<CSyncGroupManager&>(m_manager.GetSyncPlayManager())
                                : m_manager.GetSyncStartPlayManager();
        EXPECT_TRUE(groups.GetGroupState(handle, state));
        return state;
    }
    void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_manager.OnTimer(1, kTick);
    }
    // Display times (ms) of the pictures the port showed.
    std::vector<tuint64> Shown(int port)
    {
        std::vector<tuint64> out;
        for (const PlayedFrame& f : m_video.Frames(port))
            out.push_back(f.displayTime / kMs);
        return out;
    }

    // The outputs are declared before the manager, which receives them in its constructor, so they
    // are built first and destroyed last.
    CRecordingVideoOutput m_video;
    CRecordingAudioOutput m_audio;
    CPlayCtrlManager m_manager;
};

} // namespace

TEST_F(SyncPlayTest, LockStepStartsWhenEveryMemberHasAPicture)
{
    ASSERT_TRUE(m_manager.OpenSyncCtrl(1, VESKO_STREAM_FILE, kLockStep));
    ASSERT_TRUE(m_manager.OpenSyncCtrl(2, VESKO_STREAM_FILE, kLockStep));
    ASSERT_TRUE(Push(1, 1000));
    EXPECT_EQ(Shown(1), std::vector<tuint64>({1000})) << "the first picture shows at once";
    EXPECT_TRUE(m_manager.PlayCtrlPause(kLockStep)) << "resume";
    Tick(3);
    EXPECT_FALSE(State(kLockStep).bStarted) << "member 2 has no picture yet";

    ASSERT_TRUE(Push(2, 900));
    auto state = State(kLockStep);
    EXPECT_TRUE(state.bStarted);
    EXPECT_EQ(state.ullStartTime, 900 * kMs) << "the earlier first picture";

    ASSERT_TRUE(Push(1, 1040));
    ASSERT_TRUE(Push(2, 940));
    ASSERT_TRUE(Push(2, 1100));
    Tick(20); // 160 ms of group time, held back by member 1's latest picture (1040)
    // The first picture appears twice: once on arrival as a preview and once when the running
    // group plays it from the queue. Picture 1100 stays queued.
    EXPECT_EQ(Shown(2), std::vector<tuint64>({900, 900, 940}));
    EXPECT_EQ(Shown(1), std::vector<tuint64>({1000, 1000, 1040}));
    // Unhindered, the time would be 900 + 160 = 1060 ms; it stops at 1040, the newest picture of
    // member 1.
    EXPECT_EQ(State(kLockStep).ullCurTime, 1040 * kMs);
}

TEST_F(SyncPlayTest, LockStepStandsStillWhileAMemberRunsDry)
{
    ASSERT_TRUE(m_manager.OpenSyncCtrl(1, VESKO_STREAM_FILE, kLockStep));
    ASSERT_TRUE(m_manager.OpenSyncCtrl(2, VESKO_STREAM_FILE, kLockStep));
    ASSERT_TRUE(m_manager.PlayCtrlPause(kLockStep));
    ASSERT_TRUE(Push(1, 0));
    ASSERT_TRUE(Push(2, 0));
    // With the picture at 0 this gives member 1 six frames, the most a member accepts, so another
    // push before any is played would be refused.
    for (tuint64 ms = 40; ms <= 200; ms += 40)
        ASSERT_TRUE(Push(1, ms));
    Tick(2);
    EXPECT_EQ(Shown(2), std::vector<tuint64>({0, 0})) << "member 2 played its only picture";
    const auto before = State(kLockStep);
    // 400 ms of ticks, enough to play all that member 1 holds if the group did not wait for member
    // 2.
    Tick(50);
    const auto after = State(kLockStep);
    EXPECT_EQ(after.llElapsed, before.llElapsed);
    EXPECT_EQ(Shown(1).size(), 2u) << "member 1 shows nothing new";

    ASSERT_TRUE(Push(2, 80));
    // Ten ticks are 80 ms, and member 2's new picture also limits the group to 80, so member 1
    // shows 80 but not 120.
    Tick(10);
    EXPECT_EQ(Shown(1).back(), 80u);
}

TEST_F(SyncPlayTest, StartTogetherRestartsAtAnEarlierLateJoiner)
{
    ASSERT_TRUE(m_manager.OpenSyncStartCtrl(1, VESKO_STREAM_FILE, kStartTogether));
    ASSERT_TRUE(Push(1, 1000));
    auto state = State(kStartTogether);
    EXPECT_TRUE(state.bStarted) << "created running; the first picture starts it";
    EXPECT_EQ(state.ullStartTime, 1000 * kMs);
    Tick(5);

    ASSERT_TRUE(m_manager.OpenSyncStartCtrl(2, VESKO_STREAM_FILE, kStartTogether));
    ASSERT_TRUE(Push(1, 1040));
    // 800 lies before the group's start of 1000, so the start moves back and the elapsed time,
    // already advanced by five ticks, returns to zero.
    ASSERT_TRUE(Push(2, 800));
    EXPECT_EQ(State(kStartTogether).ullStartTime, 800 * kMs);
    EXPECT_EQ(State(kStartTogether).llElapsed, 0);
}

// The clock's thread was still busy (drawing) at some expiries: a start-together group's time
// moves on by every period that passed, as the wall clock did, so that its windows keep to real
// time; a stall of more than a second moves it one second. A lock-step group, which waits for
// its slowest member anyway, moves one period per wake-up.
TEST_F(SyncPlayTest, AStartTogetherGroupFollowsThePeriodsTheClockMissed)
{
    ASSERT_TRUE(m_manager.OpenSyncStartCtrl(1, VESKO_STREAM_FILE, kStartTogether));
    ASSERT_TRUE(m_manager.OpenSyncStartCtrl(2, VESKO_STREAM_FILE, kStartTogether));
    ASSERT_TRUE(m_manager.OpenSyncCtrl(3, VESKO_STREAM_FILE, kLockStep));
    ASSERT_TRUE(m_manager.PlayCtrlPause(kLockStep));
    for (tuint64 ms = 0; ms < 240; ms += 40)
        for (int port : {1, 2, 3})
            ASSERT_TRUE(Push(port, ms));
    // A first single period gets both groups going, so the cases below measure steady progress.
    m_manager.OnTicks(1, kTick, 1);
    const struct {
        unsigned periods;
        long long startTogether; // group time gained, microseconds
        long long lockStep;
    } cases[] = {{1, 8000, 8000}, {10, 80000, 8000}, {1000, 1000000, 8000}};
    // The cases run on the same groups one after another, so the gain is measured as a difference.
    // A thousand periods would be 8 s and are cut to 1 s; the lock-step group gains 8 ms in each
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periods);
        const long long together = State(kStartTogether).llElapsed;
        const long long lockStep = State(kLockStep).llElapsed;
        m_manager.OnTicks(1, kTick, c.periods);
        EXPECT_EQ(State(kStartTogether).llElapsed - together, c.startTogether);
        EXPECT_EQ(State(kLockStep).llElapsed - lockStep, c.lockStep);
        if (c.periods == 10) {
            // 96 ms of group time: every picture due by then is played, in both members.
            EXPECT_EQ(Shown(1), std::vector<tuint64>({0, 0, 40, 80}));
            EXPECT_EQ(Shown(2), std::vector<tuint64>({0, 0, 40, 80}));
        }
    }
}

TEST_F(SyncPlayTest, SpeedAndPauseOfGroups)
{
    ASSERT_TRUE(m_manager.OpenSyncCtrl(1, VESKO_STREAM_FILE, kLockStep));
    ASSERT_TRUE(m_manager.OpenSyncStartCtrl(2, VESKO_STREAM_FILE, kStartTogether));
    ASSERT_TRUE(m_manager.PlayCtrlPause(kLockStep));
    for (tuint64 ms = 0; ms < 240; ms += 40) {
        // The factor 100 puts the pictures 4 s apart, which leaves the lock-step group far from
        // its newest picture while the ticks are measured.
        ASSERT_TRUE(Push(1, ms * 100));
        ASSERT_TRUE(Push(2, ms * 100));
    }
    for (int handle : {kLockStep, kStartTogether}) {
        SCOPED_TRACE(handle);
        // Each call doubles the speed, so two calls give iSpeed 2 and 4 x 8000 = 32000
        // microseconds per tick.
        EXPECT_TRUE(m_manager.PlayCtrlFast(handle));
        EXPECT_TRUE(m_manager.PlayCtrlFast(handle));
        const long long before = State(handle).llElapsed;
        Tick();
        EXPECT_EQ(State(handle).llElapsed - before, 32000) << "32 ms of group time per tick";
        // The call toggles: the first pauses the running group, the second resumes it.
        EXPECT_TRUE(m_manager.PlayCtrlPause(handle));
        EXPECT_TRUE(m_manager.PlayCtrlPause(handle));
    }
    EXPECT_EQ(State(kLockStep).iSpeed, 2) << "a lock-step group keeps its speed on resume";
    EXPECT_EQ(State(kStartTogether).iSpeed, 0) << "a start-together group returns to normal";

    // Starting from speed 0, five halvings reach 1/32, and the refused sixth call leaves iSpeed at
    // -5.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m_manager.PlayCtrlSlow(kStartTogether));
    EXPECT_FALSE(m_manager.PlayCtrlSlow(kStartTogether)) << "1/32 is the slowest";
    EXPECT_EQ(State(kStartTogether).iSpeed, -5);
    EXPECT_FALSE(m_manager.PlayCtrlPause(999)) << "no such group";
}

TEST_F(SyncPlayTest, SteppingWorksPerMemberPort)
{
    ASSERT_TRUE(m_manager.OpenSyncCtrl(1, VESKO_STREAM_FILE, kLockStep));
    ASSERT_TRUE(Push(1, 500));
    ASSERT_TRUE(Push(1, 0, DECODE_FRAME_AUDIO));
    ASSERT_TRUE(Push(1, 540));
    EXPECT_FALSE(m_manager.PlayCtrlNext(kLockStep)) << "a group does not step";
    // Two steps use up three queued frames: the audio frame between the pictures is played along
    // the way and does not cost a step of its own.
    EXPECT_TRUE(m_manager.PlayCtrlNext(1));
    EXPECT_TRUE(m_manager.PlayCtrlNext(1));
    EXPECT_EQ(m_audio.Frames().size(), 1u);
    EXPECT_EQ(Shown(1), std::vector<tuint64>({500, 500, 540}));
    EXPECT_EQ(State(kLockStep).ullCurTime, 540 * kMs);
    EXPECT_FALSE(m_manager.PlayCtrlNext(1)) << "empty queue";
    EXPECT_FALSE(m_manager.PlayCtrlPause(1)) << "pause belongs to the group";
}

TEST_F(SyncPlayTest, MembersJoinAndLeave)
{
    // A lock-step group takes no realtime stream, and the next call names a group that does not
    // exist.
    EXPECT_FALSE(m_manager.OpenSyncCtrl(1, VESKO_STREAM_REALTIME, kLockStep));
    EXPECT_FALSE(m_manager.OpenSyncStartCtrl(1, VESKO_STREAM_FILE, 999));
    EXPECT_EQ(m_manager.GetPlayCtrl(1), nullptr) << "a failed join leaves no controller";

    ASSERT_TRUE(m_manager.OpenSyncCtrl(1, VESKO_STREAM_FILE, kLockStep));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Push(1, 40 * i));
    EXPECT_FALSE(Push(1, 240)) << "a member refuses the seventh frame";

    EXPECT_FALSE(m_manager.DestroySyncPlay(kLockStep)) << "a group with a member";
    ASSERT_TRUE(m_manager.ClosePlayCtrl(1));
    EXPECT_FALSE(State(kLockStep).bStarted);
    EXPECT_TRUE(m_manager.DestroySyncPlay(kLockStep));
    EXPECT_FALSE(m_manager.DestroySyncPlay(kLockStep));
}
