// The playback view controller against a simulated recorder, driven as the playback page drives
// it, with the grid in an offscreen widget: opening, searching and playing windows, reopening a
// window, dividing the grid, the sound, speed steps, closing (also as a stream ends) and the
// synchronous mode.
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "CPlayerManager.h"
#include "CSinglePlay.h"
#include "CVideoDisplayWndManager.h"
#include "CPlaybackFixture.h"
#include "device/CErrorCodeString.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace playback_test;

namespace {

typedef CCompatiblePlaybackOPCtrl Ctrl;
const unsigned int kAllTypes = 0xFFFF;
const unsigned int kViewID = 2001;

// Keeps each log hook call as one line, such as "playback 1001 1" for a successful open on node
// 1001, so that a test can compare kind, node, outcome and order in one expectation.
class CLogLines : public CPlaybackLogHooks
{
public:
    void AddLogPlaybackDevice(unsigned int node, bool ok) override { Add("playback", node, ok); }
    void AddLogPlaybackDeviceStop(unsigned int node, bool ok) override { Add("stop", node, ok); }
    void AddLogPlaybackDeviceEvent(unsigned int node, bool ok) override { Add("search", node, ok); }
    std::vector<std::string> Take()
    {
        // The swap empties the store, so each call returns only the lines added since the call
        // before. Tests also use it to drop the lines of their preparation.
        std::vector<std::string> out;
        out.swap(m_lines);
        return out;
    }

private:
    void Add(const char* what, unsigned int node, bool ok)
    {
        m_lines.push_back(std::string(what) + " " + std::to_string(node) + (ok ? " 1" : " 0"));
    }
    std::vector<std::string> m_lines;
};

// Pictures shown, from the players' display callbacks.
class CPictureCount : public CSyncObserver<CDecodeFrameData*>
{
public:
    // A failed ASSERT leaves a test body at once and skips its DeleteObserver call, so a counter
    // on the stack has to detach itself here.
    ~CPictureCount() override { DetachFromAll(); }
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (frame->m_dwKind == CDecodeFrameData::KIND_PICTURE) {
            // The time is stored before the count goes up. A test that polls the count and sees a
            // new picture therefore reads that picture's time, or a later one, but not the time of
            // the picture before.
            lastTime = frame->m_ullTime;
            ++pictures;
        }
    }
    // Atomic because tests poll both values while the display callbacks update them, whichever
    // thread those come on.
    std::atomic<int> pictures{0};
    std::atomic<unsigned long long> lastTime{0}; // 100-ns units
};

// Gives each test a controller over an offscreen grid and connects it to the fixture's page. The
// helpers look a window up again at each call, so after a reopening they answer for the stream the
// window holds now.
class ViewCtrlTest : public CPlaybackFixture
{
protected:
    void SetUp() override
    {
        CPlaybackFixture::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so the failure
        // has to be checked before anything is built on it.
        if (HasFatalFailure())
            return;
        m_area.reset(new QWidget);
        m_area->resize(704, 576);
        m_area->show();
        m_ctrl.reset(new Ctrl(kViewID, &m_log));
        // The picture counter is handed over for the whole grid, so m_pictures counts the pictures
        // of all windows together. Counting a single window takes an observer on that window's
        // port.
        ASSERT_TRUE(m_ctrl->InitialGrid(m_area.get(), &m_pictures));
        m_ctrl->LoadInfo();
        m_page->SetViewCtrl(m_ctrl.get());
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed early, when there may be no controller yet.
        if (m_ctrl) {
            // The page holds a plain pointer to the controller, so it lets go first. The
            // controller then quits and is destroyed while the widget it draws in still exists.
            m_page->SetViewCtrl(nullptr);
            m_ctrl->Quit();
            m_ctrl.reset();
        }
        m_area.reset();
        CPlaybackFixture::TearDown();
    }
    bool Open(int window, int channel = 0)
    {
        // The span is one whole day with its last second included: 24 * 3600 - 1 = 86399.
        return m_ctrl->OpenRecStream(Channel(channel), kDay, kDay + 86399, window, kAllTypes,
                                     0xC05);
    }
    int Port(int window)
    {
        // An iterator made with a window index visits that window only. If the window holds
        // nothing, the port stays 0.
        Ctrl::CPlaybackIterator it(m_ctrl.get(), window);
        int port = 0;
        if (it.HasNext()) {
            it.GetNext();
            it.GetPortID(port);
        }
        return port;
    }
    unsigned int PlayState(int window)
    {
        return CPlayerManager::GetInstance()->GetPlayState(Port(window));
    }
    // Waits until the window's stream was accepted by the device.
    bool Accepted(int window)
    {
        return PumpUntil([&] { return m_ctrl->IsSuccessOpenInStream(window); });
    }

    std::unique_ptr<QWidget> m_area;
    // Members are destroyed in reverse order, so m_log and m_pictures would go before the
    // controller that uses them. TearDown resets the controller explicitly while both are still
    // alive.
    std::unique_ptr<Ctrl> m_ctrl;
    CLogLines m_log;
    CPictureCount m_pictures;
};

} // namespace

TEST_F(ViewCtrlTest, AnOpenedWindowPlaysItsRecordingToTheEnd)
{
    // Four seconds: more pictures than the device sends without acknowledgements.
    Recordings().Set(0, {{kDay + 100, kDay + 104, 1}});
    ASSERT_TRUE(Open(2));
    // Opening a window also selects it. Later tests depend on this when they choose the order in
    // which they open windows.
    EXPECT_EQ(2, m_ctrl->GetVideoDisplayWndManager()->GetCurSel());
    EXPECT_EQ((std::vector<std::string>{"playback 1001 1"}), m_log.Take());
    ASSERT_TRUE(Accepted(2));
    EXPECT_TRUE(m_ctrl->IsSuccessOpenEvent(2));
    // Four seconds at 40 ms a picture make about 100 pictures. Seeing more than 90 below shows
    // that the end of the stream does not throw away what is still waiting to be displayed.
    ASSERT_TRUE(PumpUntil([&] { return m_ctrl->IsStreamNormalEnd(2); }));
    // The end arrives while the port still holds the pictures sent ahead of the display.
    EXPECT_TRUE(PumpUntil([&] { return m_pictures.pictures > 90; }));
    EXPECT_GT(m_page->Acknowledged(), 5);
    EXPECT_FALSE(m_sim->GetRequests(devsim::CMD_FRAME_INDEX).empty());
    Ctrl::CPlaybackIterator it(m_ctrl.get(), 2);
    ASSERT_TRUE(it.HasNext());
    it.GetNext();
    // The same stream ID has to lead back to window 2 through the iterator and through the
    // controller, and it has to be the item data of the grid cell.
    unsigned int stream = 0;
    EXPECT_TRUE(it.GetStreamID(stream));
    EXPECT_EQ(2, it.GetIndexByStreamID(stream));
    EXPECT_EQ(2, m_ctrl->GetIndexByStreamID(stream));
    EXPECT_EQ(stream, m_ctrl->GetVideoDisplayWndManager()->GetItemData(2));
}

TEST_F(ViewCtrlTest, ReopeningAWindowClosesItsOldStreamFirst)
{
    ASSERT_TRUE(Open(0));
    // Both IDs are read before the second Open, because afterwards the same lookups answer for the
    // new stream.
    const unsigned int oldSearch = m_ctrl->GetEventIDByIndex(0);
    const unsigned int oldStream = m_ctrl->GetStreamIDByIndex(0);
    ASSERT_TRUE(Accepted(0));
    m_log.Take();
    ASSERT_TRUE(Open(0, 1));
    // The order matters here: the old stream is logged as stopped on node 1001 before the new one
    // is logged on node 1002.
    EXPECT_EQ((std::vector<std::string>{"stop 1001 1", "playback 1002 1"}), m_log.Take());
    const auto deleted = m_events.Of(777);
    ASSERT_EQ(1u, deleted.size());
    EXPECT_EQ(oldSearch, deleted[0].ullParam1);
    EXPECT_EQ(0u, deleted[0].ullParam2);
    EXPECT_EQ(nullptr, CAppPlaybackStreamCtrl::GetInstance()->GetMainStreamInfo(oldStream));
    EXPECT_EQ(Channel(1), m_ctrl->GetChannelIDByIndex(0));
    // The stop request may reach the simulator after Open has returned, so it is waited for, while
    // the log and the event are expected at once.
    EXPECT_TRUE(live_test::WaitFor(
        [&] { return m_sim->GetRequests(devsim::CMD_PLAYBACK_STOP).size() == 1; }));
}

TEST_F(ViewCtrlTest, ASearchedWindowShowsNothingUntilPlay)
{
    Recordings().Set(0, {{kDay + 100, kDay + 200, 1}});
    struct Case {
        int window;
        unsigned long long time;
        unsigned long long opened; // where the device stream starts
    };
    const Case cases[] = {
        {0, kDay + 150, kDay + 150},    // inside the span and a recording
        {1, kDay - 500, kDay + 100},    // outside the span: its start, then the recording's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(m_ctrl->FindRecEventInfo(Channel(0), kDay, kDay + 86399, kAllTypes, c.window));
        Ctrl::CPlaybackIterator it(m_ctrl.get(), c.window);
        ASSERT_TRUE(it.HasNext());
        it.GetNext();
        EXPECT_TRUE(it.IsAttached());
        EXPECT_FALSE(it.IsHasImage());
        // The list of starts grows over both cases, so each case waits for one more than it found.
        const size_t before = PlaybackStarts().size();
        ASSERT_TRUE(m_ctrl->Play(c.time, c.window));
        ASSERT_TRUE(PumpUntil([&] { return PlaybackStarts().size() == before + 1; }));
        EXPECT_EQ(c.opened, PlaybackStarts().back().first);
        // The first iterator has already stepped past its only window, so the state after Play is
        // read through a new one.
        Ctrl::CPlaybackIterator shown(m_ctrl.get(), c.window);
        shown.GetNext();
        EXPECT_TRUE(shown.IsHasImage());
    }
    // Taken once after both cases: the searches were logged, and playing a searched window added
    // no "playback" line.
    EXPECT_EQ((std::vector<std::string>{"search 1001 1", "search 1001 1"}), m_log.Take());
    EXPECT_FALSE(m_ctrl->Play(kDay, 3)); // nothing searched there
}

TEST_F(ViewCtrlTest, DividingIntoFewerWindowsClosesTheOthers)
{
    for (int window = 0; window < 4; ++window)
        ASSERT_TRUE(Open(window, window));
    // Going from four windows to one closes windows 1, 2 and 3, which accounts for the three
    // events 777 expected below. Window 0 keeps its stream and its picture.
    m_ctrl->SetDivideMode(1);
    EXPECT_EQ(1, m_ctrl->GetVideoDisplayWndManager()->GetRegionCellCount());
    // Without a window index the iterator walks all windows in use, so finding exactly one entry
    // shows that the others are gone.
    Ctrl::CPlaybackIterator all(m_ctrl.get());
    ASSERT_TRUE(all.HasNext());
    all.GetNext();
    EXPECT_EQ(0, all.GetIndex());
    EXPECT_TRUE(all.IsHasImage());
    EXPECT_FALSE(all.HasNext());
    EXPECT_EQ(3u, m_events.Count(777));
}

TEST_F(ViewCtrlTest, TheSoundFollowsTheWindow)
{
    ASSERT_TRUE(Open(0));
    ASSERT_TRUE(Open(1, 1));
    EXPECT_FALSE(m_ctrl->OpenAudio(-1));
    EXPECT_TRUE(m_ctrl->OpenAudio(0));
    EXPECT_TRUE(m_ctrl->IsAudioOpened(0));
    Ctrl::CPlaybackIterator first(m_ctrl.get(), 0);
    first.GetNext();
    EXPECT_TRUE(first.IsAudioOpend());
    // Only one window sounds at a time: opening the sound of window 1 takes it away from window 0.
    EXPECT_TRUE(m_ctrl->OpenAudio(1));
    EXPECT_FALSE(m_ctrl->IsAudioOpened(0));
    // Opening the sound of the window that already has it succeeds and leaves it on; it does not
    // toggle.
    EXPECT_TRUE(m_ctrl->OpenAudio(1));
    EXPECT_EQ(1, m_ctrl->GetAudioWindow());
    Ctrl::CPlaybackIterator other(m_ctrl.get(), 0);
    other.GetNext();
    EXPECT_FALSE(other.IsAudioOpend());
    m_ctrl->CloseAudio(0); // not the sounding one
    EXPECT_EQ(1, m_ctrl->GetAudioWindow());
    m_ctrl->CloseAudio(1);
    EXPECT_EQ(-1, m_ctrl->GetAudioWindow());
    EXPECT_FALSE(m_ctrl->OpenAudio(3));
}

TEST_F(ViewCtrlTest, SpeedStepsWalkTheRatesOneByOne)
{
    ASSERT_TRUE(Open(0));
    struct Case {
        int speed;
        size_t steps; // events 513 on the way
    };
    // Each case starts at the speed the one before reached, so their order matters. The rates
    // double in each direction and go from 1 straight to -2: 1, -2, -4 is 2 steps, and -4, -2, 1,
    // 2, 4, 8 is 5. Asking for the current rate takes none.
    const Case cases[] = {{-4, 2}, {8, 5}, {-4, 5}, {-4, 0}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        m_playerEvents.Clear();
        EXPECT_TRUE(m_ctrl->PlayToSpecialSpeed(0, c.speed));
        EXPECT_EQ(c.speed, CPlayerManager::GetInstance()->GetPlayRate(Port(0)));
        EXPECT_EQ(c.steps, m_playerEvents.Count(513));
    }
    int rate = 0;
    EXPECT_TRUE(m_ctrl->GetCurPlaySpeed(rate));
    EXPECT_EQ(1, rate);
    // A window without player, and one without record: the walk ends at once.
    ASSERT_TRUE(m_ctrl->FindRecEventInfo(Channel(1), kDay, kDay + 86399, kAllTypes, 1));
    EXPECT_TRUE(m_ctrl->PlayToSpecialSpeed(1, 32));
    EXPECT_FALSE(m_ctrl->PlayToSpecialSpeed(2, 32));
}

TEST_F(ViewCtrlTest, AStepAfterAPauseShowsExactlyTheNextPicture)
{
    const unsigned long long kPictureTicks = 400000; // 40 ms at 25 pictures a second
    // How the stepped window came to be alone in the grid.
    enum Alone { ALREADY, DOUBLE_CLICK, SPLIT_ONE };
    struct Case {
        int windows;
        int playing; // windows with a stream, window 0 stepped
        int speed;
        Alone alone;
    };
    const Case cases[] = {{1, 1, 1, ALREADY},      {1, 1, 4, ALREADY},    {4, 1, 1, ALREADY},
                          {4, 1, 4, ALREADY},      {4, 4, 4, DOUBLE_CLICK}, {4, 4, 4, SPLIT_ONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windows) + " windows, " + std::to_string(c.playing) +
                     " playing at " + std::to_string(c.speed) + "x, alone by " +
                     std::to_string(c.alone));
        m_ctrl->CloseAllStream();
        m_ctrl->SetDivideMode(c.windows);
        // Window 0 is opened last and so ends up selected. The calls below that pass -1 as the
        // window are then checked on window 0.
        for (int window = c.playing - 1; window >= 0; --window) {
            ASSERT_TRUE(Open(window, window));
            ASSERT_TRUE(Accepted(window));
        }
        ASSERT_TRUE(PumpUntil([&] { return m_pictures.pictures > 10 * c.playing; }));
        // The decoded pictures of window 0 only.
        CPictureCount stepped;
        ASSERT_TRUE(CPlayerManager::GetInstance()->AddObserver(Port(0), &stepped));
        ASSERT_TRUE(m_ctrl->PlayToSpecialSpeed(-1, c.speed));
        ASSERT_TRUE(PumpUntil([&] { return stepped.pictures > 20; }));
        CVideoDisplayWndManager* grid = m_ctrl->GetVideoDisplayWndManager();
        if (c.alone == DOUBLE_CLICK) {
            // Does what a double click on the first cell does: the cell fills the grid, while the
            // other three windows keep their streams.
            grid->SetRegionCellMax(0);
            grid->OnSize();
        } else if (c.alone == SPLIT_ONE) {
            // The other way to be alone: here the three other windows are closed, not just
            // covered.
            m_ctrl->SetDivideMode(1);
        }
        ASSERT_TRUE(m_ctrl->Pause(-1));
        EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_PAUSED), PlayState(0));
        // Whatever was on its way to the screen has arrived once nothing new is shown.
        int shown = -1;
        // Starting from -1 forces at least one round of 300 ms, and the loop ends after a round
        // that brought no picture. Without it, a picture decoded before the pause could arrive
        // late and be counted as the first step.
        while (shown != stepped.pictures) {
            shown = stepped.pictures;
            Pump(300);
        }
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(step);
            const unsigned long long paused = stepped.lastTime;
            ASSERT_TRUE(m_ctrl->OneByOneForward(-1));
            ASSERT_TRUE(PumpUntil([&] { return stepped.pictures > shown; }));
            // The wait above ends at the first new picture. This extra time lets a second one show
            // up, so that a step that advances too far fails the exact count below.
            Pump(200);
            EXPECT_EQ(shown + 1, stepped.pictures);
            // A step moves on by one picture, 40 ms, at 4x as well: the playing speed must not
            // make it skip pictures.
            EXPECT_EQ(paused + kPictureTicks, stepped.lastTime.load());
            shown = stepped.pictures;
        }
        EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_PAUSED), PlayState(0));
        // Removed while the port still exists, since the next case closes all streams, and before
        // the counter goes out of scope.
        CPlayerManager::GetInstance()->DeleteObserver(Port(0), &stepped);
        // The call that enlarged the cell is used again to put it back, so the next case divides
        // an ordinary grid.
        if (grid->IsRegionCellMaxMode())
            grid->SetRegionCellMax(0);
    }
}

TEST_F(ViewCtrlTest, ClosingWindowsLogsAndForgetsThem)
{
    ASSERT_TRUE(Open(0));
    ASSERT_TRUE(Open(1, 1));
    ASSERT_TRUE(Open(2));
    m_log.Take();
    // Windows 0 and 2 both play channel 0, so closing by channel ends both and logs node 1001
    // twice. Window 1 plays channel 1 and stays open.
    m_ctrl->CloseStreamsByChannelNode(Channel(0));
    EXPECT_EQ((std::vector<std::string>{"stop 1001 1", "stop 1001 1"}), m_log.Take());
    EXPECT_EQ(0u, m_ctrl->GetStreamIDByIndex(0));
    EXPECT_NE(0u, m_ctrl->GetStreamIDByIndex(1));
    // The window was closed above, so there is nothing left to close and the call reports failure.
    EXPECT_FALSE(m_ctrl->CloseStream(0));
    EXPECT_FALSE(m_ctrl->CloseStream(-1 - 1));
    // Stop takes no window and acts on the selected one, so window 1 is selected first.
    m_ctrl->GetVideoDisplayWndManager()->SetCurSel(1);
    EXPECT_TRUE(m_ctrl->Stop());
    EXPECT_FALSE(m_ctrl->IsExistPlayPort(Port(1)));
    Ctrl::CPlaybackIterator none(m_ctrl.get());
    EXPECT_FALSE(none.HasNext());
}

// The end of a stream reaches the player manager's observers on the user-interface thread,
// where windows close and observers come and go; under the thread sanitizer this shows that
// no thread walks that list while another changes it.
TEST_F(ViewCtrlTest, WindowsCloseAsTheirStreamsEnd)
{
    Recordings().Set(0, {{kDay + 100, kDay + 101, 1}});
    for (int window = 0; window < 4; ++window)
        ASSERT_TRUE(Open(window));
    live_test::CEventLog churn;
    int closed = 0;
    ASSERT_TRUE(PumpUntil([&] {
        // Runs at each poll, so the observer list keeps changing during the whole time in which
        // the four streams come to their end.
        CPlayerManager::GetInstance()->AddObserver(&churn);
        CPlayerManager::GetInstance()->DeleteObserver(&churn);
        for (int window = 0; window < 4; ++window)
            if (m_ctrl->IsStreamNormalEnd(window) && m_ctrl->CloseStream(window))
                ++closed;
        // A window counts once only, because closing one that is already closed returns false. The
        // sum therefore stops at exactly 4.
        return closed == 4;
    }));
    EXPECT_EQ(4u, m_playerEvents.Count(776));
}

TEST_F(ViewCtrlTest, TheSynchronousModeHoldsWindowsThatRunAhead)
{
    for (int window = 0; window < 3; ++window)
        ASSERT_TRUE(Open(window, window));
    ASSERT_TRUE(Accepted(0));
    // The last Open left window 2 selected. Window 0 is selected instead, because switching the
    // mode on takes its starting time from the selected window.
    m_ctrl->GetVideoDisplayWndManager()->SetCurSel(0);
    struct Report {
        int window;
        unsigned long long time; // 0: the window's stream ends instead
    };
    struct Case {
        const char* name;
        std::vector<Report> first;
        bool pauseAfterFirst; // the user pauses what runs
        std::vector<Report> second;
        std::vector<int> states; // after the second reports and a check
    };
    // Times are seconds after kDay. In the first case window 2 is at 103 with the others at 100,
    // so it is held; in the second they reach 103 too and it runs again. In the third, window 0
    // stands paused at 90 and holds back the two at 100. In the last, window 0 is behind at 50
    // until its stream ends, after which the other two run.
    const Case cases[] = {
        {"ahead by three seconds", {{0, 100}, {1, 100}, {2, 103}}, false, {}, {201, 201, 202}},
        {"the others catch up", {{0, 100}, {1, 100}, {2, 103}}, false, {{0, 103}, {1, 103}},
         {201, 201, 201}},
        {"paused by the user at 90", {{0, 90}}, true, {{1, 100}, {2, 100}}, {203, 202, 202}},
        {"an ended window holds nobody", {{0, 50}, {1, 100}, {2, 100}}, false, {{0, 0}},
         {204, 201, 201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switching off and on again clears what the case before left behind. The time given to
        // window 0 in between is where all windows are reopened, each in the ready state.
        m_ctrl->SwitchSynPlayback(false);
        m_ctrl->UpdateSynPlaybackInfo(0, kDay + 60);
        m_ctrl->SwitchSynPlayback(true);
        ASSERT_TRUE(m_ctrl->IsSynPlay());
        for (int window = 0; window < 3; ++window)
            EXPECT_EQ(Ctrl::SYN_READY, m_ctrl->GetSynState(window));
        for (const Report& r : c.first)
            m_ctrl->UpdateSynPlaybackInfo(r.window, kDay + r.time);
        // This first check acts on the first reports before the user's pause or the second reports
        // come in, so a case can test how a window that is already held gets released.
        m_ctrl->CheckSynPlayback();
        if (c.pauseAfterFirst)
            m_ctrl->SynPause();
        for (const Report& r : c.second) {
            if (r.time == 0)
                m_ctrl->NotifyStreamNormalEnd(r.window);
            else
                m_ctrl->UpdateSynPlaybackInfo(r.window, kDay + r.time);
        }
        m_ctrl->CheckSynPlayback();
        for (int window = 0; window < 3; ++window) {
            SCOPED_TRACE(window);
            EXPECT_EQ(c.states[window], m_ctrl->GetSynState(window));
            // IsSynWait has to be true for a held window only, not for one paused by the user,
            // although the players of both are paused.
            EXPECT_EQ(c.states[window] == Ctrl::SYN_WAIT, m_ctrl->IsSynWait(window));
            if (c.states[window] == Ctrl::SYN_RUN) {
                // The state has to match what the player really does: a running window plays,
                // while a held or user-paused one is paused. The player of an ended window is left
                // unchecked.
                EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_PLAYING),
                          PlayState(window));
            } else if (c.states[window] != Ctrl::SYN_END) {
                EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_PAUSED),
                          PlayState(window));
            }
        }
    }
    // Switching off lets the waiting ones run again, every window ready.
    m_ctrl->SwitchSynPlayback(false);
    EXPECT_FALSE(m_ctrl->IsSynPlay());
    for (int window = 0; window < 3; ++window)
        EXPECT_EQ(Ctrl::SYN_READY, m_ctrl->GetSynState(window));
}

// A lost stream's player still shows the pictures it held; their times reach the controller
// after the loss. The window keeps saying why, in either mode, and Play opens it again at the
// last of them.
TEST_F(ViewCtrlTest, ALostWindowKeepsItsReasonWhileItsLastPicturesAreShown)
{
    const unsigned int lost = 0x20000013;
    for (bool synchronous : {false, true}) {
        SCOPED_TRACE(synchronous ? "synchronous" : "alone");
        ASSERT_TRUE(Open(0));
        ASSERT_TRUE(Accepted(0));
        // With one window in use the mode changes nothing but the flag.
        m_ctrl->SwitchSynPlayback(synchronous);
        m_ctrl->UpdateSynPlaybackInfo(0, kDay + 100);
        m_ctrl->NotifyStreamLost(0, lost);
        // A time reported after the loss must not clear the lost state or its text, yet it is kept
        // as the place to resume from.
        m_ctrl->UpdateSynPlaybackInfo(0, kDay + 101);
        EXPECT_TRUE(m_ctrl->IsStreamLost(0));
        EXPECT_EQ(CErrorCodeString::GetErrorCodeString(lost).toStdString(),
                  CPlayerManager::GetInstance()->GetStateText(Port(0)).toStdString());
        m_ctrl->SwitchSynPlayback(false);
        const size_t opens = PlaybackStarts().size();
        // Play is asked for kDay, but a lost window ignores that time and continues at its last
        // reported picture, kDay + 101.
        ASSERT_TRUE(m_ctrl->Play(kDay, 0));
        ASSERT_TRUE(PumpUntil([&] { return PlaybackStarts().size() > opens; }));
        EXPECT_EQ(kDay + 101, PlaybackStarts().back().first);
        EXPECT_FALSE(m_ctrl->IsStreamLost(0));
        // Closed so that the second round, in the other mode, starts with a newly opened window.
        m_ctrl->CloseStream(0);
    }
}

TEST_F(ViewCtrlTest, TheSynchronousModeReopensEveryWindowAtOneTime)
{
    ASSERT_TRUE(Open(0));
    ASSERT_TRUE(Accepted(0));
    // With one window in use switching on changes nothing but the flag.
    size_t opens = PlaybackStarts().size();
    m_ctrl->SwitchSynPlayback(true);
    EXPECT_TRUE(m_ctrl->IsSynPlay());
    EXPECT_EQ(opens, PlaybackStarts().size());
    m_ctrl->SwitchSynPlayback(false);

    ASSERT_TRUE(Open(1, 1));
    ASSERT_TRUE(Accepted(1));
    // Opening window 1 selected it. With window 0 selected again, its speed of 2 and its time of
    // kDay + 7000 become those of the whole group.
    m_ctrl->GetVideoDisplayWndManager()->SetCurSel(0);
    m_ctrl->PlayToSpecialSpeed(0, 2);
    m_ctrl->UpdateSynPlaybackInfo(0, kDay + 7000);
    // Starts from here on belong to the switch: two windows give the entries opens and opens + 1.
    // Only their times are compared, so it does not matter which window is reopened first.
    opens = PlaybackStarts().size();
    m_ctrl->SwitchSynPlayback(true);
    EXPECT_EQ(2, m_ctrl->GetSynSpeed());
    ASSERT_TRUE(PumpUntil([&] { return PlaybackStarts().size() == opens + 2; }));
    EXPECT_EQ(kDay + 7000, PlaybackStarts()[opens].first);
    EXPECT_EQ(kDay + 7000, PlaybackStarts()[opens + 1].first);

    // A time set by hand: back to normal speed, every window reopened there.
    EXPECT_TRUE(m_ctrl->ChangeSynPlayTime(kDay + 20000));
    EXPECT_EQ(1, m_ctrl->GetSynSpeed());
    ASSERT_TRUE(PumpUntil([&] { return PlaybackStarts().size() == opens + 4; }));
    // The new time reopens both windows once more, adding the entries opens + 2 and opens + 3
    // after the two from the switch.
    EXPECT_EQ(kDay + 20000, PlaybackStarts()[opens + 2].first);
    EXPECT_EQ(kDay + 20000, PlaybackStarts()[opens + 3].first);
    for (int window = 0; window < 2; ++window)
        EXPECT_EQ(Ctrl::SYN_READY, m_ctrl->GetSynState(window));
}
