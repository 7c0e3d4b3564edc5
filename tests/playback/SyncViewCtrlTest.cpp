// The synchronised playback view controller against simulated devices, driven as its page
// drives it, with the grid in an offscreen widget: windows of one recorder regrouped on one
// multi-channel stream, closing and replaying, the pacing of two streams, speed steps with
// key-frame streams, and the sound. Frame times are handed in by the test as the page hands
// them in, so the pacing does not depend on how fast the device sends.
#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CDevSynPlaybackOPCtrl.h"
#include "CPlayerManager.h"
#include "CSinglePlay.h"
#include "CVideoDisplayWndManager.h"
#include "CPlaybackFixture.h"

#include "CSimPlaybackCommands.h"

#include "CPFTime.h"
#include "Courier.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

using namespace playback_test;

namespace {

typedef CDevSynPlaybackOPCtrl Ctrl;
typedef CAppDevSynPlaybackStreamCtrl Streams;
const unsigned int kAllTypes = 0xFFFF;
const unsigned int kViewID = 3001;
const unsigned long long kTen = kDay + 10 * 3600; // 10:00:00 of the test day

class CCtrlEvents : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        // Keeps the event number and the first parameter, in order of arrival, so that a test can
        // compare a whole sequence and notice an extra event.
        seen.emplace_back(event.dwEvent, static_cast<int>(event.ullParam1));
    }
    std::vector<std::pair<unsigned int, int>> seen;
};

class SyncViewCtrlTest : public CPlaybackFixture
{
protected:
    // A second device beside the fixture's recorder, served by a simulator of its own.
    static const unsigned int kOther = 2000;

    void SetUp() override
    {
        CPlaybackFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The host widget has to exist before InitialGrid puts the grid into it. The observer is
        // added last, so events sent during the set-up are not recorded.
        m_host.reset(new QWidget);
        m_host->resize(640, 480);
        m_ctrl.reset(new Ctrl(kViewID));
        ASSERT_TRUE(m_ctrl->InitialGrid(m_host.get()));
        m_ctrl->LoadInfo();
        m_ctrl->AddObserver(&m_ctrlEvents);
    }

    void TearDown() override
    {
        // The controller is null if SetUp stopped early. It quits and is destroyed before the base
        // fixture is taken down, and the second simulator stops last, so streams are closed while
        // their device still answers.
        if (m_ctrl) {
            m_ctrl->DeleteObserver(&m_ctrlEvents);
            m_ctrl->Quit();
            m_ctrl.reset();
        }
        CPlaybackFixture::TearDown();
        if (m_other)
            m_other->Stop();
    }

    // The second device as the given node type.
    void AddOther(unsigned int nodeType)
    {
        // Starts from the recorder's own configuration and changes just the kind of device it
        // reports. A node type other than the two named here is served as a DVR.
        devsim::CSimDeviceConfig config = m_sim->GetConfig();
        config.headKind = nodeType == live_test::kObelIPC    ? devsim::KIND_IPC
                          : nodeType == live_test::kTarnNVR ? devsim::KIND_TARN_NVR
                                                            : devsim::KIND_DVR;
        m_other.reset(new devsim::CSimDevice(config));
        ASSERT_TRUE(m_other->Start());
        live_test::Recorder other;
        other.nodeID = kOther;
        other.nodeType = nodeType;
        other.channels = kChannels;
        other.port = m_other->GetPort();
        ASSERT_TRUE(m_rig.AddRecorders({other}));
        // Opening a stream needs a connected device, so this waits for the connection. A failed
        // ASSERT leaves this function alone, which is why callers check HasFatalFailure after
        // calling it.
        ASSERT_TRUE(live_test::WaitFor([] { return COURIER_GetConnectState(kOther) != 0; }));
    }
    unsigned int OtherChannel(int index) const { return kOther + 1 + static_cast<unsigned int>(index); }

    Ctrl::PlayBackInfo Info(int window)
    {
        Ctrl::PlayBackInfo info;
        // EXPECT is used because ASSERT cannot return a value from a non-void function. If the
        // window has no record, the test is marked as failed and goes on with the info as it was
        // constructed.
        EXPECT_TRUE(m_ctrl->GetPlayBackInfo(window, info)) << "window " << window;
        return info;
    }
    Streams::StreamInfo Stream(unsigned int id)
    {
        Streams::StreamInfo info;
        EXPECT_TRUE(Streams::GetInstance()->GetStreamInfo(id, info)) << "stream " << id;
        return info;
    }
    bool Open(int window, unsigned int channel, unsigned long long start)
    {
        // The range runs to 23:59:59 of the test day, so a test chooses the start alone.
        return m_ctrl->OpenRecStream(window, channel, start, kDay + 86399, kAllTypes);
    }
    // The window as the page sees it after its first picture at that time.
    void Shown(int window, unsigned long long time) { m_ctrl->UpdateSynPlaybackInfo(window, time); }
    unsigned int State(int window) { return Info(window).dwState; }
    unsigned int PlayState(int window)
    {
        // This is the player's own state, looked up by the window's port. State() is the
        // controller's view, and the two can differ: a window the controller calls waiting has a
        // paused player.
        return CPlayerManager::GetInstance()->GetPlayState(Info(window).nPort);
    }

    // Declared before m_ctrl so that the widget holding the grid is destroyed after the
    // controller.
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<Ctrl> m_ctrl;
    std::unique_ptr<devsim::CSimDevice> m_other;
    CCtrlEvents m_ctrlEvents;
};

} // namespace

TEST(SyncKeyFrameTime, SecondsSince1970BecomeTheSameInstantAsAFileTime)
{
    // A file time counts 100-nanosecond ticks from 1601, so 1970 begins at 116444736000000000 and
    // each second adds 10000000. One second after 1970 is therefore 116444736010000000.
    const struct {
        unsigned long long seconds;
        unsigned long long fileTime;
    } cases[] = {
        {0, 116444736000000000ULL},
        {1, 116444736010000000ULL},
        {kDay, 116444736000000000ULL + kDay * 10000000ULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fileTime, CPFTime(c.seconds).GetFileTime()) << c.seconds;
    // The clock form of the class still answers the present.
    std::uint64_t now = 0;
    CPFTime::GetFileTime(now);
    EXPECT_GT(now, CPFTime(kDay).GetFileTime());
}

TEST_F(SyncViewCtrlTest, ChannelsOfOneRecorderShareOneStreamInWindowOrder)
{
    // Window 1 is opened before window 0 on purpose: the order of channels in the shared stream
    // must come from the windows, not from the order of opening.
    ASSERT_TRUE(Open(1, Channel(1), kTen));
    ASSERT_TRUE(Open(0, Channel(0), kTen));
    const unsigned int two = Info(0).dwStreamID;
    EXPECT_EQ(two, Info(1).dwStreamID);

    const unsigned long long later = kTen + 600;
    // The third window asks for a start ten minutes later. The stream of two is replaced by a new
    // one of three, and the windows already open move to the new start with it.
    ASSERT_TRUE(Open(2, Channel(2), later));
    const unsigned int three = Info(2).dwStreamID;
    EXPECT_NE(two, three);
    Streams::StreamInfo info = Stream(three);
    EXPECT_EQ((std::vector<unsigned int>{Channel(0), Channel(1), Channel(2)}), info.Channels);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), info.Windows);
    EXPECT_EQ(later, info.ullStart);
    for (int window : {0, 1, 2}) {
        SCOPED_TRACE(window);
        EXPECT_EQ(three, Info(window).dwStreamID);
        EXPECT_EQ(later, Info(window).ullStart) << "the partners carry the new range";
        EXPECT_EQ(Ctrl::STATE_OPENED, Info(window).dwState);
    }
    Streams::StreamInfo gone;
    EXPECT_FALSE(Streams::GetInstance()->GetStreamInfo(two, gone)) << "the old stream stopped";

    // The device sees one playback open carrying the three channels in window order.
    devsim::CSimPlaybackCommands::Request last;
    // The device also recorded the opens made before this one, and the last may reach it after
    // Open has returned. The loop therefore runs until the newest request parses and has the later
    // start; its channels are left in last.
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<devsim::CSimRequest> opens = m_sim->GetRequests(devsim::CMD_PLAYBACK_START);
        return !opens.empty() &&
               devsim::CSimPlaybackCommands::Parse(
                   opens.back().payload, devsim::CSimPlaybackCommands::kPlaybackIndexOffset, last) &&
               last.start == later;
    }));
    std::vector<unsigned int> asked;
    for (const auto& channel : last.channels)
        asked.push_back(channel.nodeID);
    EXPECT_EQ((std::vector<unsigned int>{Channel(0), Channel(1), Channel(2)}), asked);
}

TEST_F(SyncViewCtrlTest, ClosingAndMovingWindowsRegroupsWhatRemains)
{
    AddOther(live_test::kObelDVR);
    ASSERT_FALSE(HasFatalFailure());
    // The steps are not independent: each acts on the windows the one before it left open.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> windowsOnRecorder; // the windows left on the recorder's stream
        unsigned long long start;           // that stream's start (0: no stream)
    };
    // Differs from the opening time, so the check on ullStart tells whether a regrouped stream
    // goes on from the time window 0 has shown or begins again at kTen.
    const unsigned long long reached = kTen + 125;
    const std::vector<Step> steps = {
        {"another device's channel replaces window 1",
         [&] {
             Shown(0, reached);
             ASSERT_TRUE(Open(1, OtherChannel(0), kTen));
         },
         {0, 2},
         reached},
        {"a window of the recorder closes",
         [&] {
             // The step before moved window 0 to a new stream, so its shown time is handed in
             // again before the next regrouping.
             Shown(0, reached);
             ASSERT_TRUE(m_ctrl->CloseStream(2));
         },
         {0},
         reached},
        {"the last window of the recorder closes", [&] { ASSERT_TRUE(m_ctrl->CloseStream(0)); }, {}, 0},
    };
    ASSERT_TRUE(Open(0, Channel(0), kTen));
    ASSERT_TRUE(Open(1, Channel(1), kTen));
    ASSERT_TRUE(Open(2, Channel(2), kTen));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        std::vector<int> left;
        unsigned int stream = 0;
        for (int window = 0; window < 4; ++window) {
            Ctrl::PlayBackInfo info;
            // A closed window has no info and is passed over. Window 1 now shows the other
            // device's channel and is left out too, so what remains is the recorder's share.
            if (m_ctrl->GetPlayBackInfo(window, info) && info.dwChannel != OtherChannel(0)) {
                left.push_back(window);
                if (stream == 0)
                    stream = info.dwStreamID;
                EXPECT_EQ(stream, info.dwStreamID) << "one stream for the recorder";
            }
        }
        EXPECT_EQ(step.windowsOnRecorder, left);
        // After the last step no window of the recorder is left and stream stays 0, so there is no
        // stream to look up.
        if (stream != 0) {
            EXPECT_EQ(step.windowsOnRecorder, Stream(stream).Windows);
            EXPECT_EQ(step.start, Stream(stream).ullStart);
        }
    }
}

TEST_F(SyncViewCtrlTest, AWindowWhoseChannelLeftTheTreeStillCloses)
{
    ASSERT_TRUE(Open(0, Channel(0), kTen));
    ASSERT_TRUE(Open(1, Channel(1), kTen));
    live_test::Recorder recorder;
    recorder.nodeID = kRecorder;
    recorder.channels = kChannels;
    // Removes Channel(1) from the tree while window 1 is still playing it. From here on the
    // window's channel number leads to no node.
    m_rig.DeleteChannel(recorder, 1);
    std::vector<int> windows;
    m_ctrl->GetIndexSeriesByStreamIDAndDev(Info(0).dwStreamID, kRecorder, windows);
    EXPECT_EQ(std::vector<int>{0}, windows) << "the vanished channel's window is skipped";

    // The port is read first, because the window's info is gone once the window has closed.
    const int port = Info(1).nPort;
    m_ctrl->CloseStreamsByChannelNode(Channel(1));
    Ctrl::PlayBackInfo info;
    EXPECT_FALSE(m_ctrl->GetPlayBackInfo(1, info));
    EXPECT_FALSE(m_ctrl->IsExistPlayPort(port));
    EXPECT_NE(m_ctrlEvents.seen.end(),
              std::find(m_ctrlEvents.seen.begin(), m_ctrlEvents.seen.end(),
                        std::make_pair(774u, 1)));
}

TEST_F(SyncViewCtrlTest, PlayStartsASearchedWindowInsideItsRange)
{
    const unsigned long long end = kDay + 86399;
    struct {
        const char* what;
        unsigned long long asked;
        unsigned long long expected;
    } const cases[] = {
        {"inside", kTen + 30, kTen + 30},
        {"before the range", kDay + 5, kTen},
        {"after the range", end + 5, kTen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // On the second and third pass window 0 is still playing from the pass before. The new
        // search takes its stream away, which the check for stream 0 confirms, so every case
        // starts alike.
        ASSERT_TRUE(m_ctrl->FindRecEventInfo(0, Channel(0), kTen, end, kAllTypes));
        EXPECT_EQ(0u, Info(0).dwStreamID);
        ASSERT_TRUE(m_ctrl->Play(c.asked, 0));
        const unsigned int stream = Info(0).dwStreamID;
        ASSERT_NE(0u, stream);
        // A time inside the range is used as it is: kTen + 30 stays. One before or after the range
        // falls back to its start, so both kDay + 5 and end + 5 give kTen.
        EXPECT_EQ(c.expected, Stream(stream).ullStart);
        // Play on a window that already has a stream reports success but changes nothing: the time
        // asked for is ignored and the stream number stays.
        EXPECT_TRUE(m_ctrl->Play(kTen + 99, 0)) << "playing already";
        EXPECT_EQ(stream, Info(0).dwStreamID);
    }
    EXPECT_FALSE(m_ctrl->Play(kTen, 5)) << "no search";
}

TEST_F(SyncViewCtrlTest, TheSlowestStreamHoldsTheOthersBack)
{
    AddOther(live_test::kObelDVR);
    ASSERT_FALSE(HasFatalFailure());
    // A: windows 0 and 1 on the recorder; B: window 2 on the other device.
    ASSERT_TRUE(Open(0, Channel(0), kTen));
    ASSERT_TRUE(Open(1, Channel(1), kTen));
    ASSERT_TRUE(Open(2, OtherChannel(0), kTen));
    const unsigned int waiting = Ctrl::STATE_WAITING;
    const unsigned int playing = Ctrl::STATE_PLAYING;
    const unsigned int paused = Ctrl::STATE_PAUSED;
    const unsigned int ended = Ctrl::STATE_ENDED;
    struct Row {
        const char* what;
        std::function<void()> act;
        unsigned int a0, a1, b;
    };
    // The rows build on one another, as each changes some of the shown times and keeps the rest.
    // In the fourth, window 1 still stands at kTen + 4, yet B at kTen + 7 is released once window
    // 0 reaches that time: a slower window within a stream does not hold the other stream.
    const std::vector<Row> rows = {
        {"A ahead of B",
         [&] {
             Shown(0, kTen + 5);
             Shown(1, kTen + 4);
             Shown(2, kTen + 3);
         },
         waiting, waiting, playing},
        {"B reaches A", [&] { Shown(2, kTen + 5); }, playing, playing, playing},
        {"B runs ahead", [&] { Shown(2, kTen + 7); }, playing, playing, waiting},
        {"A catches up within the second", [&] { Shown(0, kTen + 7); }, playing, playing, playing},
        {"A ahead again, B paused by the user still holds it",
         [&] {
             Shown(0, kTen + 9);
             // This extra check puts A on hold before the pause arrives. The pause must then leave
             // A waiting and turn B alone to paused.
             m_ctrl->CheckSynPlayback();
             m_ctrl->SynPause();
         },
         waiting, waiting, paused},
        {"B ended holds nobody", [&] { m_ctrl->NotifyStreamNormalEnd(2); }, playing, playing, ended},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
        m_ctrl->CheckSynPlayback();
        EXPECT_EQ(row.a0, State(0));
        EXPECT_EQ(row.a1, State(1));
        EXPECT_EQ(row.b, State(2));
        EXPECT_EQ(row.a0 == waiting, m_ctrl->IsSynWait(0));
        // The players follow: a held stream's group is paused, a released one plays.
        if (row.a0 == waiting) {
            EXPECT_EQ(CSinglePlay::PLAY_STATE_PAUSED, PlayState(0));
        }
        if (row.a0 == playing) {
            EXPECT_EQ(CSinglePlay::PLAY_STATE_PLAYING, PlayState(0));
        }
    }
    // The common time is that of A at kTen + 9. B stopped at kTen + 7, but it has ended and no
    // longer counts.
    EXPECT_EQ(kTen + 9, m_ctrl->GetCurrentSynTime());
}

TEST_F(SyncViewCtrlTest, AFreshStreamAndATarnRecorderHoldNobodyBack)
{
    AddOther(live_test::kTarnNVR);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Open(0, Channel(0), kTen));
    Shown(0, kTen + 9);
    ASSERT_TRUE(Open(2, OtherChannel(0), kTen));
    m_ctrl->CheckSynPlayback();
    EXPECT_EQ(Ctrl::STATE_PLAYING, State(0)) << "window 2 has shown nothing yet";
    // Window 2 is now eight seconds behind window 0, a gap that would hold window 0 if the other
    // device were an ordinary recorder. Here window 0 goes on playing, because a Tarn recorder's
    // windows take no part in the pacing.
    Shown(2, kTen + 1);
    m_ctrl->CheckSynPlayback();
    EXPECT_EQ(Ctrl::STATE_PLAYING, State(0)) << "a Tarn recorder's window is counted";
    m_ctrl->CloseStream(2);
    // Both windows now share the recorder's one stream. Opening window 1 regrouped them, so both
    // times are handed in afresh; the eight seconds between them lie within a single stream and
    // hold nothing.
    ASSERT_TRUE(Open(1, Channel(1), kTen));
    Shown(0, kTen + 9);
    Shown(1, kTen + 1);
    m_ctrl->CheckSynPlayback();
    EXPECT_EQ(Ctrl::STATE_PLAYING, State(0)) << "one stream is never held";
}

// A recorder without multi-channel streams gives each window a stream of its own: Play on a
// searched window opens its stream alone and leaves the others running, so every stream the
// recorder sends belongs to a window.
TEST_F(SyncViewCtrlTest, PlayOnARecorderWithoutSharedStreamsOpensOnlyItsOwnStream)
{
    AddOther(live_test::kTarnNVR);
    const unsigned long long end = kDay + 86399;
    ASSERT_TRUE(m_ctrl->OpenRecStream(0, OtherChannel(0), kTen, end, kAllTypes));
    ASSERT_TRUE(m_ctrl->OpenRecStream(1, OtherChannel(1), kTen, end, kAllTypes));
    // Window 2 has a search but no stream yet. Play must open one for it without touching the
    // streams of windows 0 and 1.
    ASSERT_TRUE(m_ctrl->FindRecEventInfo(2, OtherChannel(2), kTen, end, kAllTypes));
    const unsigned int first = Info(0).dwStreamID;
    const unsigned int second = Info(1).dwStreamID;
    ASSERT_NE(first, second);
    ASSERT_TRUE(m_ctrl->Play(kTen + 60, 2));
    EXPECT_EQ(first, Info(0).dwStreamID);
    EXPECT_EQ(second, Info(1).dwStreamID);
    const unsigned int third = Info(2).dwStreamID;
    EXPECT_NE(0u, third);
    EXPECT_NE(first, third);
    EXPECT_NE(second, third);
    for (int window : {0, 1, 2})
        EXPECT_EQ(1u, Stream(Info(window).dwStreamID).Channels.size()) << window;
    // The recorder's open streams: one per window, none left over.
    EXPECT_TRUE(live_test::WaitFor([&] { return m_other->RunningTasks() == 3; }));
    // The wait above ends at the first moment three tasks are running. Pumping on and counting
    // again catches a further stream that opens a little later.
    Pump(200);
    EXPECT_EQ(3u, m_other->RunningTasks());
}

TEST_F(SyncViewCtrlTest, PauseAndPlayActOnEveryWindow)
{
    AddOther(live_test::kObelDVR);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Open(0, Channel(0), kTen));
    ASSERT_TRUE(Open(1, OtherChannel(0), kTen));
    // Both windows are given the same time, so neither stream is ahead and the pacing cannot
    // change the states checked here.
    Shown(0, kTen);
    Shown(1, kTen);
    ASSERT_TRUE(m_ctrl->SynPause());
    for (int window : {0, 1}) {
        EXPECT_EQ(Ctrl::STATE_PAUSED, State(window));
        EXPECT_EQ(CSinglePlay::PLAY_STATE_PAUSED, PlayState(window));
    }
    // The single step is made between pause and play, while the windows stand still.
    EXPECT_TRUE(m_ctrl->SynOneByOneForward());
    ASSERT_TRUE(m_ctrl->SynPlay());
    for (int window : {0, 1}) {
        EXPECT_EQ(Ctrl::STATE_PLAYING, State(window));
        EXPECT_EQ(CSinglePlay::PLAY_STATE_PLAYING, PlayState(window));
    }
    EXPECT_TRUE(m_ctrl->HasValidVideoStream());
}

TEST_F(SyncViewCtrlTest, SpeedStepsSwitchKeyFramesAndReplayOnTheWayDown)
{
    // A single-channel device: one stream per window; the recorder: one stream for two.
    AddOther(live_test::kObelIPC);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Open(0, OtherChannel(0), kTen));
    ASSERT_TRUE(Open(1, Channel(0), kTen));
    ASSERT_TRUE(Open(2, Channel(1), kTen));
    CPlayerManager* players = CPlayerManager::GetInstance();
    Streams* streams = Streams::GetInstance();
    // Window 0 has a stream to itself, while window 1 shares one with window 2. Both passes end at
    // speed 1, so the second starts from the same speed as the first.
    for (int window : {0, 1}) {
        SCOPED_TRACE(window);
        Shown(window, kTen + 20);
        const Ctrl::PlayBackInfo before = Info(window);
        const int group = players->GetSynPortByPlayPort(before.nPort);
        ASSERT_GE(group, 0);
        ASSERT_TRUE(m_ctrl->PlayToSpecialSpeed(group, before.dwStreamID, 8));
        EXPECT_EQ(8, players->GetPlayRate(group));
        EXPECT_EQ(8, m_ctrl->GetSynSpeed());
        EXPECT_TRUE(streams->IsKeyFrameStream(before.dwStreamID));

        // Going down from 8 to 1 passes 4, where the key-frame stream is replaced by a normal one.
        // That starts at the time last shown, kTen + 20, so the picture does not jump back to
        // kTen.
        ASSERT_TRUE(m_ctrl->PlayToSpecialSpeed(group, before.dwStreamID, 1));
        const Ctrl::PlayBackInfo after = Info(window);
        EXPECT_NE(before.dwStreamID, after.dwStreamID) << "replayed from 4 on a new stream";
        EXPECT_EQ(kTen + 20, Stream(after.dwStreamID).ullStart);
        EXPECT_FALSE(streams->IsKeyFrameStream(after.dwStreamID));
        // Asked through the port read after the replay, since the window's info was renewed
        // together with its stream.
        EXPECT_EQ(1, players->GetPlayRate(after.nPort));
        EXPECT_EQ(1, m_ctrl->GetSynSpeed());
    }
    EXPECT_EQ(Info(1).dwStreamID, Info(2).dwStreamID) << "both recorder windows came back together";
    EXPECT_FALSE(m_ctrl->PlayToSpecialSpeed(Info(0).nPort, Info(0).dwStreamID, 3));
    EXPECT_FALSE(m_ctrl->Fast(-1, Info(0).dwStreamID));
}

TEST_F(SyncViewCtrlTest, ChangingThePlayTimeReplaysEveryStreamOnce)
{
    AddOther(live_test::kObelDVR);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Open(0, Channel(0), kTen));
    ASSERT_TRUE(Open(1, Channel(1), kTen));
    ASSERT_TRUE(Open(2, OtherChannel(0), kTen));
    const unsigned long long when = kTen + 1800;
    ASSERT_TRUE(m_ctrl->ChangeSynPlayTime(when));
    EXPECT_EQ(Info(0).dwStreamID, Info(1).dwStreamID);
    EXPECT_NE(Info(0).dwStreamID, Info(2).dwStreamID);
    // Window 1 shares its stream with window 0, so windows 0 and 2 stand for both streams.
    for (int window : {0, 2})
        EXPECT_EQ(when, Stream(Info(window).dwStreamID).ullStart);
}

TEST_F(SyncViewCtrlTest, TheSoundMovesBetweenWindows)
{
    ASSERT_TRUE(Open(1, Channel(1), kTen));
    ASSERT_TRUE(Open(3, Channel(3), kTen));
    ASSERT_TRUE(m_ctrl->OpenAudio(1));
    // Drops the events of the first OpenAudio, leaving just those of the move from window 1 to
    // window 3.
    m_ctrlEvents.seen.clear();
    ASSERT_TRUE(m_ctrl->OpenAudio(3));
    EXPECT_EQ((std::vector<std::pair<unsigned int, int>>{{520u, 3}}), m_ctrlEvents.seen)
        << "window 1 goes quiet without 521";
    EXPECT_TRUE(m_ctrl->IsAudioOpened(3));
    EXPECT_FALSE(m_ctrl->IsAudioOpened(1));
    EXPECT_FALSE(m_ctrl->OpenAudio(-1));
    m_ctrlEvents.seen.clear();
    // Window 1 is already quiet, so closing it sends nothing and must not silence window 3. The
    // 521 that follows for window 3 shows its sound was still on.
    m_ctrl->CloseAudio(1);
    EXPECT_TRUE(m_ctrlEvents.seen.empty());
    m_ctrl->CloseAudio(3);
    EXPECT_EQ((std::vector<std::pair<unsigned int, int>>{{521u, 3}}), m_ctrlEvents.seen);
    // -1 stands for no window having the sound.
    EXPECT_EQ(-1, m_ctrl->GetAudioWindow());
}
