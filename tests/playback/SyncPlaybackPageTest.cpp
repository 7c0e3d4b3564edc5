// The synchronised playback page against a simulated recorder, with the synchronised
// controller's grid in the page's pane: the record-type mask, a channel joining the running
// playback at the common time, refusals marked on the windows they concern, frame times on the
// time scale, and the tool bar.
#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CDevSynPlaybackOPCtrl.h"
#include "playback/CDevSynPlaybackViewWnd.h"
#include "playback/CPlaybackViewEvents.h"
#include "playback/DSRecordTypeGroup.h"
#include "playback/DevSynPBResourceCtrl.h"
#include "playback/DevSynPBVideoDisplay.h"
#include "playback/DevSynPBViewTopWnd.h"
#include "playback/PlaybackTimeSlider.h"
#include "CPlaybackFixture.h"
#include "config/CAppBasicConfig.h"
#include "live/CDecodeFrameData.h"
#include "live/CPlayerManager.h"
#include "live/CVideoDisplayWndManager.h"
#include "widgets/QluCalendarWidget.h"
#include "widgets/QluCheckBox.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoToolbar.h"

#include "CSingleton.h"
#include "DatabaseRecords.h"
#include "Lexa.h"
#include "Warden.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace playback_test;

namespace {

typedef CDevSynPlaybackOPCtrl Ctrl;
const unsigned int kViewID = 3002;
const unsigned int kAdmin = 7;

TEST(SyncRecordTypes, TheTickedBoxesMakeTheMask)
{
    live_test::Application();
    PLAYBACK::DSRecordTypeGroup group;
    EXPECT_EQ(0xFu, group.GetEventMask()) << "main stream starts unticked";
    const struct {
        bool manual, motion, schedule, sensor, main;
        unsigned int mask;
    } cases[] = {
        {true, true, true, true, true, 0xFFFF},
        {true, true, true, true, false, 0xF},
        {false, false, false, false, true, 0x8000},
        {true, false, true, true, false, 0xB},
        {false, false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        group.Manual()->setChecked(c.manual);
        group.Motion()->setChecked(c.motion);
        group.Schedule()->setChecked(c.schedule);
        group.Sensor()->setChecked(c.sensor);
        group.MainStream()->setChecked(c.main);
        EXPECT_EQ(c.mask, group.GetEventMask()) << std::hex << c.mask;
    }
}

// What the view window does for the page: decoded frames become frame-time records and the
// records of a search reach the time scale, both on the page's thread.
class CViewRelay : public CSyncObserver<CDecodeFrameData*>,
                   public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    explicit CViewRelay(DevSynPBViewTopWnd* page) : m_page(page)
    {
        CAppDevSynPlaybackStreamCtrl::GetInstance()->AddObserver(this);
    }
    ~CViewRelay() override
    {
        CAppDevSynPlaybackStreamCtrl::GetInstance()->DeleteObserver(this);
        DetachFromAll();
    }
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override
    {
        int cell = -1;
        const QByteArray record = CPlaybackViewEvents::MakeFrameTimeRecord(frame, source, cell);
        if (!record.isEmpty())
            QMetaObject::invokeMethod(m_page, [this, cell, record] { m_page->slot_UpdateTimeByFrame(cell, record); },
                                      Qt::QueuedConnection);
    }
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        if (event.dwEvent == 786)
            CPlaybackViewEvents::ShowEventListOnGui(m_page, event,
                                                    [this] { return m_page->GetTimeSlider(); });
    }

private:
    DevSynPBViewTopWnd* m_page;
};

class SyncPlaybackPageTest : public CPlaybackFixture
{
protected:
    void SetUp() override
    {
        CPlaybackFixture::SetUp();
        if (HasFatalFailure())
            return;
        LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);
        live_test::LogInUsers(
            {live_test::UserRecord(kAdmin, "admin", CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN)}, kAdmin);
        m_page.reset(new DevSynPBViewTopWnd(nullptr, kViewID));
        m_page->resize(1280, 900);
        m_ctrl.reset(new Ctrl(kViewID));
        ASSERT_TRUE(m_ctrl->InitialGrid(m_page->DisplayArea()));
        m_ctrl->LoadInfo();
        m_page->SetViewOPCtrl(m_ctrl.get());
        m_page->show();
        m_page->GetTimeSlider()->resetByCount(16, false);
        m_page->GetResourceCtrl()->Calendar()->m_pCalendar->setSelectedDate(
            QDateTime::fromSecsSinceEpoch(static_cast<qint64>(kDay)).date());
    }
    void TearDown() override
    {
        if (m_ctrl)
            m_ctrl->Quit();
        m_page.reset();
        m_ctrl.reset();
        WARDEN_Quit();
        CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(0);
        CPlaybackFixture::TearDown();
    }
    Ctrl::PlayBackInfo Info(int window)
    {
        Ctrl::PlayBackInfo info;
        EXPECT_TRUE(m_ctrl->GetPlayBackInfo(window, info)) << "window " << window;
        return info;
    }
    QByteArray FrameRecord(unsigned int stream, unsigned long long seconds)
    {
        QByteArray record(CPlaybackViewEvents::FRAME_TIME_RECORD_SIZE, '\0');
        std::memcpy(record.data(), &stream, sizeof(stream));
        std::memcpy(record.data() + 16, &seconds, sizeof(seconds));
        return record;
    }
    QByteArray Refusal(unsigned int stream, unsigned int node, unsigned int code)
    {
        const unsigned int values[4] = {stream, node, code, 0};
        return QByteArray(reinterpret_cast<const char*>(values), sizeof(values));
    }

    std::unique_ptr<DevSynPBViewTopWnd> m_page;
    std::unique_ptr<Ctrl> m_ctrl;
};

} // namespace

TEST_F(SyncPlaybackPageTest, AChannelJoinsTheRunningPlaybackAtTheCommonTime)
{
    // The day's recordings reach the scale; the frame times are the test's.
    CViewRelay relay(m_page.get());
    DevSynPBResourceCtrl* panel = m_page->GetResourceCtrl();
    panel->slot_OpenChannelRecord(Channel(0), 0);
    ASSERT_NE(0u, Info(0).dwStreamID);
    EXPECT_EQ(kDay, Info(0).ullStart) << "alone it starts at its row's cursor";
    EXPECT_EQ(0xFu, static_cast<unsigned int>(m_page->GetVideo()->GetEventMask(0)));
    ASSERT_TRUE(PumpUntil([&] { return m_page->GetTimeSlider()->hasChannelEvent(0); }));

    // Window 0 shows 09:30:00: its row's cursor follows, and the next channel joins there.
    const unsigned long long halfPastNine = kDay + 9 * 3600 + 1800;
    m_page->slot_UpdateTimeByFrame(0, FrameRecord(Info(0).dwStreamID, halfPastNine));
    EXPECT_EQ(9 * 3600 + 1800, m_page->GetTimeSlider()->GetChannelCurTime(0));
    ASSERT_TRUE(m_ctrl->HasValidVideoStream());
    panel->slot_OpenChannelRecord(Channel(1), 1);
    EXPECT_EQ(halfPastNine, Info(1).ullStart);
    EXPECT_EQ(Info(0).dwStreamID, Info(1).dwStreamID);

    // A frame of a stream the window no longer shows is not taken.
    m_page->slot_UpdateTimeByFrame(1, FrameRecord(Info(1).dwStreamID + 1000, halfPastNine + 60));
    EXPECT_EQ(halfPastNine, Info(1).ullCurTime);
}

TEST_F(SyncPlaybackPageTest, ARefusalMarksTheWindowsItConcerns)
{
    DevSynPBResourceCtrl* panel = m_page->GetResourceCtrl();
    panel->slot_OpenChannelRecord(Channel(0), 0);
    panel->slot_OpenChannelRecord(Channel(1), 1);
    const unsigned int stream = Info(0).dwStreamID;
    ASSERT_EQ(stream, Info(1).dwStreamID);
    CAppDevSynPlaybackStreamCtrl* streams = CAppDevSynPlaybackStreamCtrl::GetInstance();
    m_page->slot_RequestResult(772, Refusal(stream, kRecorder, 0));
    EXPECT_TRUE(streams->IsSuccessStream(stream));
    m_page->slot_RequestResult(773, Refusal(stream, kRecorder, 0x20000002));
    EXPECT_FALSE(streams->IsSuccessStream(stream));
    std::vector<int> windows;
    m_ctrl->GetIndexSeriesByStreamIDAndDev(stream, kRecorder, windows);
    EXPECT_EQ((std::vector<int>{0, 1}), windows) << "a device's refusal concerns both";
    EXPECT_EQ(0, m_ctrl->GetIndexByStreamIDAndCh(stream, Channel(0)));
}

TEST_F(SyncPlaybackPageTest, TheToolBarFollowsTheSelectedWindow)
{
    DevSynPBVideoDisplay* pane = m_page->GetVideo();
    EXPECT_FALSE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_PLAY));
    EXPECT_FALSE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_DOWNLOAD));
    pane->UpdatePlayControlBtnState(false, true, true, false, true);
    EXPECT_TRUE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_CUT_BEGIN));
    EXPECT_FALSE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_DOWNLOAD)) << "no range cut yet";

    m_page->GetResourceCtrl()->slot_OpenChannelRecord(Channel(0), 0);
    ASSERT_TRUE(Info(0).nPort > 0);
    pane->slot_ThreadUpdateUI(774, 0);
    EXPECT_FALSE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_STOP));
    pane->slot_ThreadUpdateUI(CDevSynPlaybackViewWnd::NO_RECORD_DATA, 0);
    EXPECT_TRUE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_STOP));
    EXPECT_FALSE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_CUT_BEGIN));

    // The single-channel player's end is not this pane's.
    MV_INTERACTION_DEF::event_notify_param end = {};
    end.dwEvent = 776;
    end.ullParam1 = 0xD01;
    end.ullParam2 = 0;
    pane->Update(end, nullptr);
    Pump();
    EXPECT_NE(Ctrl::STATE_ENDED, Info(0).dwState);
    end.ullParam1 = DevSynPBVideoDisplay::SYNC_PLAYER_END;
    pane->Update(end, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Info(0).dwState == Ctrl::STATE_ENDED; }));

    // Stop closes the selected window.
    pane->slot_clicked(pane->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_STOP));
    Ctrl::PlayBackInfo info;
    EXPECT_FALSE(m_ctrl->GetPlayBackInfo(0, info));
}

TEST_F(SyncPlaybackPageTest, FourChannelsOfTheRecorderPlayTogetherOnFourRows)
{
    CViewRelay relay(m_page.get());
    m_ctrl->AttachObserver(&relay);
    m_page->GetVideo()->slot_clicked(m_page->GetVideo()->ToolBar()->itemAt(1)); // four windows
    DevSynPBResourceCtrl* panel = m_page->GetResourceCtrl();
    for (int window = 0; window < kChannels; ++window) {
        m_ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
        panel->slot_OpenChannelRecord(Channel(window), window);
    }
    const unsigned int stream = Info(0).dwStreamID;
    for (int window = 0; window < kChannels; ++window)
        EXPECT_EQ(stream, Info(window).dwStreamID) << "one stream for the four";
    // Every window shows pictures; every row of the scale has the day's recordings and a
    // cursor that moved with them.
    ASSERT_TRUE(PumpUntil([&] {
        for (int window = 0; window < kChannels; ++window)
            if (Info(window).dwState != Ctrl::STATE_PLAYING || !m_page->GetTimeSlider()->hasChannelEvent(window))
                return false;
        return true;
    }));
    ASSERT_TRUE(PumpUntil([&] { return Info(3).ullCurTime > kDay + 2; }));
    m_ctrl->CheckSynPlayback();
    tuint64 low = ~0ULL;
    tuint64 high = 0;
    for (int window = 0; window < kChannels; ++window) {
        low = std::min(low, Info(window).ullCurTime);
        high = std::max(high, Info(window).ullCurTime);
        EXPECT_GT(m_page->GetTimeSlider()->GetChannelCurTime(window), 0);
    }
    EXPECT_LE(high - low, 1u) << "one stream keeps the four within a second";
    const QString folder = QStringLiteral(QV_TEST_BINARY_DIR "/tests/sync_playback_screens");
    QDir().mkpath(folder);
    Pump(300);
    m_page->grab().save(folder + QStringLiteral("/page.png"));
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/screen.png"));
    m_ctrl->DetachObserver(&relay);
}
