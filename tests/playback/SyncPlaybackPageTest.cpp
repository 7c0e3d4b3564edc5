// The synchronised playback page against a simulated recorder, with the synchronised
// controller's grid in the page's pane: the record-type mask, a channel joining the running
// playback at the common time, refusals marked on the windows they concern, frame times on the
// time scale, the tool bar, and the window tool bar, menu, snapshots and zoom drag of the pane.
#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CDevSynPlaybackOPCtrl.h"
#include "playback/CDevSynPlaybackViewWnd.h"
#include "playback/CPlaybackViewEvents.h"
#include "playback/DSRecordTypeGroup.h"
#include "playback/DevSynPBResourceCtrl.h"
#include "playback/DevSynPBVideoDisplay.h"
#include "playback/DevSynPBViewTopWnd.h"
#include "playback/CQlu_FileStream_DevSync.h"
#include "playback/PlaybackTXBar.h"
#include "playback/PlaybackTimeSlider.h"
#include "CPlaybackFixture.h"
#include "config/CAppBasicConfig.h"
#include "config/CAppHelper.h"
#include "device/CErrorCodeString.h"
#include "device/NodeInfoHelper.h"
#include "live/CDecodeFrameData.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "live/LivePaneSnapshots.h"
#include "live/Vyre_LiveVideoDisplayAndFuncUI.h"
#include "live/CVideoDisplayWndManager.h"
#include "widgets/QluMenu.h"
#include "widgets/QluCalendarWidget.h"
#include "widgets/QluVideoSpeedSlider.h"
#include "widgets/QluCheckBox.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoToolbar.h"

#include "CCfgItemFactory_MC.h"
#include "CConfigPack.h"
#include "CLocalConfigManager.h"
#include "CSingleton.h"
#include "ConfigPackItemID.h"
#include "LocalCfgStruct.h"
#include "DatabaseRecords.h"
#include "Lexa.h"
#include "Warden.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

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

// The local configuration in a folder of its own, with the snapshot settings: pictures per
// snapshot and a capture folder of the test's.
class CSnapshotSettings
{
public:
    explicit CSnapshotSettings(unsigned int pictures)
    {
        CAppHelper::SetApplicationDir(m_app.path());
        m_bReady = m_app.isValid() && m_pictures.isValid()
                   && CLocalConfigManager::GetInstance()->Initial(&m_factory) == 0;
        _tagSnap_Frame_Num count = {pictures};
        _tagPath_Info paths;
        std::memset(&paths, 0, sizeof(paths));
        const QByteArray folder = m_pictures.path().toUtf8();
        std::strncpy(paths.szCapturePath, folder.constData(), sizeof(paths.szCapturePath) - 1);
        CConfigPack pack;
        pack.AddListItemInfo(std::list<_tagSnap_Frame_Num>{count},
                             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SNAP_FRAME_NUM,
                             CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
        pack.AddListItemInfo(std::list<_tagPath_Info>{paths}, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PATH_INFO,
                             CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
        if (m_bReady)
            CLocalConfigManager::GetInstance()->Update(&pack);
    }
    ~CSnapshotSettings()
    {
        CLocalConfigManager::GetInstance()->Quit();
        CSingleton<CLocalConfigManager>::ReleaseInstance();
        CAppHelper::SetApplicationDir(QString());
    }
    bool IsReady() const { return m_bReady; }
    QString Folder() const { return m_pictures.path(); }

private:
    QTemporaryDir m_app;
    QTemporaryDir m_pictures;
    CCfgItemFactory_MC m_factory;
    bool m_bReady = false;
};

// Synchronised players that count the requests to draw their last picture again.
class CRefreshCount
{
public:
    void Add(const void* player)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_players.insert(player);
    }
    // The players asked since the last Clear.
    size_t Players()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_players.size();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_players.clear();
    }

private:
    std::mutex m_mutex;
    std::set<const void*> m_players;
};

class CCountingSyncPlayer : public CQlu_FileStream_DevSync
{
public:
    explicit CCountingSyncPlayer(CRefreshCount& count) : m_count(count) {}
    bool RefreshPlay() override
    {
        m_count.Add(this);
        return CQlu_FileStream_DevSync::RefreshPlay();
    }

private:
    CRefreshCount& m_count;
};

class CCountingFactory : public CStreamCtrlConcreteFactory
{
public:
    CSinglePlay* CreateStreamPlay(int devType, unsigned int playType) override
    {
        if (playType == PLAY_TYPE_SYNC_PLAYBACK && devType >= 0
            && IsServedDeviceType(static_cast<unsigned int>(devType)))
            return new CCountingSyncPlayer(m_count);
        return CStreamCtrlConcreteFactory::CreateStreamPlay(devType, playType);
    }
    CRefreshCount m_count;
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

    bool Playing(int window)
    {
        Ctrl::PlayBackInfo info;
        return m_ctrl->GetPlayBackInfo(window, info) && info.nPort > 0
               && CPlayerManager::GetInstance()->GetPlayState(info.nPort) == CSinglePlay::PLAY_STATE_PLAYING;
    }
    // The device accepts the window's stream, as the view window relays it.
    void Accept(int window) { m_page->slot_RequestResult(772, Refusal(Info(window).dwStreamID, kRecorder, 0)); }
    // Channels 0 and 1 play in windows 0 and 1 of four, on one stream the recorder has
    // accepted; the page is the active window.
    void OpenTwoPlaying()
    {
        DevSynPBVideoDisplay* pane = m_page->GetVideo();
        pane->slot_clicked(pane->ToolBar()->itemAt(1));
        for (int window = 0; window < 2; ++window) {
            m_ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
            m_page->GetResourceCtrl()->slot_OpenChannelRecord(Channel(window), window);
        }
        ASSERT_TRUE(PumpUntil([&] { return Playing(0) && Playing(1); }));
        // The players play as soon as the windows open; the open goes to the recorder later,
        // from a stream worker. Only its answer proves the stream runs there: a recorder lost
        // before it would refuse the open instead of ending a running stream.
        const unsigned int stream = Info(0).dwStreamID;
        ASSERT_TRUE(PumpUntil([&] { return m_syncEvents.Count(772, stream) + m_syncEvents.Count(773, stream) > 0; }));
        ASSERT_EQ(0u, m_syncEvents.Count(773, stream)) << "the recorder refused the stream";
        Accept(0);
        ASSERT_TRUE(PumpUntil([&] { return m_ctrl->IsSuccessOpenInStream(0) && m_ctrl->IsSuccessOpenInStream(1); }));
        m_page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get(), 30000));
    }
    // The middle of a window, in the pane's coordinates.
    QPoint Middle(int window)
    {
        QRect cell;
        m_ctrl->GetVideoDisplayWndManager()->GetRegionCellRect(window, cell);
        return m_page->GetVideo()->DisplayArea()->mapTo(m_page->GetVideo(), cell.center());
    }
    // The cursor goes to a point of the pane, which hears of it (it reads the cursor).
    void MoveMouse(const QPoint& at)
    {
        DevSynPBVideoDisplay* pane = m_page->GetVideo();
        QCursor::setPos(pane->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, pane->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pane, &move);
    }
    void Mouse(QEvent::Type type, const QPoint& at)
    {
        DevSynPBVideoDisplay* pane = m_page->GetVideo();
        QMouseEvent event(type, at, pane->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pane, &event);
    }
    QPushButton* WindowButton(const char* name)
    {
        return m_page->GetVideo()->WindowToolBar()->findChild<QPushButton*>(QLatin1String(name));
    }
    // The context menu's entries over a window; the menu is closed again.
    QList<QAction*> MenuOver(int window)
    {
        DevSynPBVideoDisplay* pane = m_page->GetVideo();
        QContextMenuEvent event(QContextMenuEvent::Mouse, Middle(window), pane->mapToGlobal(Middle(window)));
        QApplication::sendEvent(pane, &event);
        pane->ContextMenu()->hide();
        return pane->ContextMenu()->actions();
    }
    static QStringList Texts(const QList<QAction*>& actions)
    {
        QStringList texts;
        for (QAction* action : actions)
            texts << action->text();
        return texts;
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

TEST_F(SyncPlaybackPageTest, TheWindowToolBarActsOnTheWindowUnderTheMouse)
{
    OpenTwoPlaying();
    if (HasFatalFailure())
        return;
    DevSynPBVideoDisplay* pane = m_page->GetVideo();
    CVideoDisplayWndManager* grid = m_ctrl->GetVideoDisplayWndManager();
    PlaybackTXBar* bar = pane->WindowToolBar();

    // Along the bottom of the playing window under the mouse; none over an empty window.
    MoveMouse(Middle(1));
    ASSERT_TRUE(bar->isVisible());
    QRect cell;
    grid->GetRegionCellRect(1, cell);
    const QRect global(pane->DisplayArea()->mapToGlobal(cell.topLeft()), cell.size());
    EXPECT_EQ(global.left(), bar->geometry().left());
    EXPECT_EQ(global.width(), bar->geometry().width());
    EXPECT_EQ(global.bottom(), bar->geometry().bottom());
    MoveMouse(Middle(3));
    EXPECT_FALSE(bar->isVisible());

    // Zoom and back to the window's size act on the window under the mouse, not the selected one.
    grid->SetCurSel(0);
    MoveMouse(Middle(1));
    WindowButton("txZoom")->click();
    EXPECT_TRUE(m_ctrl->IsZoomOut(1));
    EXPECT_FALSE(m_ctrl->IsZoomOut(0));

    // A press on the zoomed window selects it and holds the picture with an open hand until
    // the button is released; on a window at its own size nothing is held.
    QWidget* zoomed = grid->GetCellWidget(1);
    QWidget* plain = grid->GetCellWidget(0);
    ASSERT_TRUE(zoomed && plain);
    Mouse(QEvent::MouseButtonPress, Middle(0));
    EXPECT_EQ(0, grid->GetCurSel());
    EXPECT_NE(Qt::OpenHandCursor, plain->cursor().shape());
    Mouse(QEvent::MouseButtonRelease, Middle(0));
    Mouse(QEvent::MouseButtonPress, Middle(1));
    EXPECT_EQ(1, grid->GetCurSel());
    EXPECT_EQ(Qt::OpenHandCursor, zoomed->cursor().shape());
    MoveMouse(Middle(1) + QPoint(20, 10));
    EXPECT_TRUE(m_ctrl->IsZoomOut(1)) << "a drag moves the picture, it stays zoomed";
    Mouse(QEvent::MouseButtonRelease, Middle(1) + QPoint(20, 10));
    EXPECT_EQ(Qt::ArrowCursor, zoomed->cursor().shape());
    MoveMouse(Middle(1));
    WindowButton("txNormalSize")->click();
    EXPECT_FALSE(m_ctrl->IsZoomOut(1));

    // Close: window 1 goes, window 0 plays on.
    grid->SetCurSel(0);
    MoveMouse(Middle(1));
    WindowButton("txClose")->click();
    Ctrl::PlayBackInfo info;
    EXPECT_FALSE(m_ctrl->GetPlayBackInfo(1, info));
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(PumpUntil([&] { return Playing(0); }));
    Accept(0);
    ASSERT_TRUE(PumpUntil([&] { return m_ctrl->IsSuccessOpenInStream(0); }));

    // The bar goes when the mouse leaves the pane, and with the bottom tool bar's stop.
    MoveMouse(Middle(0));
    ASSERT_TRUE(bar->isVisible());
    QCursor::setPos(pane->mapToGlobal(QPoint(-40, -40)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pane, &leave);
    EXPECT_FALSE(bar->isVisible());
    MoveMouse(Middle(0));
    ASSERT_TRUE(bar->isVisible());
    pane->slot_clicked(pane->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_STOP));
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(SyncPlaybackPageTest, ASnapshotWritesAPictureOfTheWindowUnderTheMouse)
{
    CSnapshotSettings settings(1);
    ASSERT_TRUE(settings.IsReady());
    OpenTwoPlaying();
    if (HasFatalFailure())
        return;
    DevSynPBVideoDisplay* pane = m_page->GetVideo();
    QSignalSpy messages(pane, &DevSynPBVideoDisplay::sig_StringMsg);
    m_ctrl->GetVideoDisplayWndManager()->SetCurSel(0);
    MoveMouse(Middle(1));
    WindowButton("txSnap")->click();
    ASSERT_TRUE(PumpUntil([&] { return messages.count() > 0; }));
    const QString said = messages.first().first().toString();
    const QString success = LANGUAGE_SRC_GetResourceString("IDCS_SNAP_SUCCESS_AND_PATH");
    ASSERT_TRUE(said.startsWith(success)) << said.toStdString();
    const QFileInfo file(said.mid(success.size()));
    EXPECT_EQ(QDir(settings.Folder()).absolutePath(), file.absolutePath());

    // Named after window 1's channel; a picture of the recording's size.
    QString name;
    ASSERT_TRUE(LivePaneSnapshots::ChannelFullName(Channel(1), name));
    const QString stamp = QStringLiteral("_1601_01_01_00_00_00_000.bmp");
    const QString expected = QFileInfo(Vyre_LiveVideoDisplayAndFuncUI::MakeSnapFileName(settings.Folder(), name, 0)).fileName();
    EXPECT_TRUE(file.fileName().startsWith(expected.left(expected.size() - stamp.size())))
        << file.fileName().toStdString();
    const QImage picture(file.filePath());
    EXPECT_EQ(QSize(352, 288), picture.size());

    // One picture asked for, one written; the pane has left the player.
    PlaybackPaneBase::SnapInfo info;
    ASSERT_TRUE(pane->GetSnapInfo(1, info));
    EXPECT_EQ(0, info.nLeft);
    EXPECT_EQ(Channel(1), info.dwChannelID);
    EXPECT_FALSE(pane->GetSnapInfo(0, info));
    Pump(300);
    EXPECT_EQ(1, QDir(settings.Folder()).entryList({QStringLiteral("*.bmp")}, QDir::Files).size());
    EXPECT_EQ(1, messages.count());
}

TEST_F(SyncPlaybackPageTest, TheContextMenuOffersWhatTheWindowAllows)
{
    OpenTwoPlaying();
    if (HasFatalFailure())
        return;
    CVideoDisplayWndManager* grid = m_ctrl->GetVideoDisplayWndManager();
    const auto T = [](const char* id) { return LANGUAGE_SRC_GetResourceString(id); };
    grid->SetCurSel(0);

    // A playing window: snapshot, its sound where the channel has sound, close; it is selected.
    QList<QAction*> entries = MenuOver(1);
    EXPECT_EQ(1, grid->GetCurSel());
    QStringList expected{T("IDCS_SNAP"), T("IDCS_CLOSE_CHANNEL")};
    const bool audio = CNodeInfoHelper(Channel(1)).SupportAudioCtrl();
    if (audio)
        expected.insert(1, T("IDCS_OPEN_AUDIO"));
    EXPECT_EQ(expected, Texts(entries));
    if (audio) {
        entries.at(1)->trigger();
        EXPECT_EQ(1, m_ctrl->GetAudioWindow());
        EXPECT_EQ(T("IDCS_CLOSE_AUDIO"), Texts(MenuOver(1)).value(1));
    }

    // An empty window offers nothing.
    EXPECT_TRUE(MenuOver(3).isEmpty());

    // Close acts on the menu's window only.
    entries = MenuOver(1);
    ASSERT_FALSE(entries.isEmpty());
    entries.last()->trigger();
    Ctrl::PlayBackInfo info;
    EXPECT_FALSE(m_ctrl->GetPlayBackInfo(1, info));
    EXPECT_TRUE(m_ctrl->GetPlayBackInfo(0, info));
}

// Paused, the windows keep the speed they play at (their pictures' badges show it, and play
// goes on at it): the slider shows that speed, not normal speed.
TEST_F(SyncPlaybackPageTest, WhilePausedTheSliderShowsTheWindowsSpeed)
{
    // The windows count as playing once their pictures' times reach the page.
    CViewRelay relay(m_page.get());
    m_ctrl->AttachObserver(&relay);
    OpenTwoPlaying();
    if (HasFatalFailure()) {
        m_ctrl->DetachObserver(&relay);
        return;
    }
    DevSynPBVideoDisplay* pane = m_page->GetVideo();
    QluVideoSpeedSlider* slider = pane->SpeedSlider();
    CPlayerManager* players = CPlayerManager::GetInstance();
    m_ctrl->GetVideoDisplayWndManager()->SetCurSel(1);
    // A faster speed may replay the stream with new players: the window's current one.
    const auto port = [&] { return Info(1).nPort; };
    for (int speed : {4, -2}) {
        SCOPED_TRACE(speed);
        pane->UpdatePlaySpeedSliderState(true, 1);
        pane->slot_SpeedChange(speed);
        ASSERT_TRUE(PumpUntil([&] {
            return Info(1).dwState == Ctrl::STATE_PLAYING && players->GetPlayRate(port()) == speed;
        }));
        pane->slot_clicked(pane->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_PAUSE));
        ASSERT_TRUE(PumpUntil([&] { return players->GetPlayState(port()) == CSinglePlay::PLAY_STATE_PAUSED; }));
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_EQ(slider->GetPosBySpeed(speed), slider->GetCurPos());
        pane->slot_clicked(pane->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_PLAY));
        ASSERT_TRUE(PumpUntil([&] { return players->GetPlayState(port()) == CSinglePlay::PLAY_STATE_PLAYING; }));
        EXPECT_EQ(speed, players->GetPlayRate(port())) << "play goes on at its speed";
    }
    m_ctrl->DetachObserver(&relay);
}

// A paint of the pane has every window with a player draw its last picture again (the native
// views keep none); windows without a player are left alone.
TEST_F(SyncPlaybackPageTest, APaintOfThePaneRedrawsEveryPlayingWindow)
{
    // The players are made by a factory that counts their redraws.
    CCountingFactory counting;
    CPlayerManager* players = CPlayerManager::GetInstance();
    players->Quit();
    ASSERT_TRUE(players->Initial(0, &counting));
    OpenTwoPlaying();
    const auto restore = [&] {
        m_ctrl->CloseAllStream();
        Pump(50);
        players->Quit();
        players->Initial(0, &m_factory);
    };
    if (HasFatalFailure()) {
        restore();
        return;
    }
    // Paused: no new picture is drawn, only the last one again. The cells' own repaints come
    // later, queued; the pane's are asked for within its paint.
    m_page->GetVideo()->slot_clicked(m_page->GetVideo()->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_PAUSE));
    Pump(200);
    counting.m_count.Clear();
    m_page->GetVideo()->repaint();
    EXPECT_EQ(2u, counting.m_count.Players()) << "the two windows with a player";
    restore();
}

// The recorder stopped or killed under two windows of its one multi-channel stream: both say why
// over their last pictures and hold nobody back, also while the pictures their players still held
// are shown after the loss; Play after the recorder is back opens one stream for both again, at
// the windows' time.
TEST_F(SyncPlaybackPageTest, ALostRecorderIsNamedOverItsWindowsAndPlayOpensThemAgainAtTheirTime)
{
    DevSynPBVideoDisplay* pane = m_page->GetVideo();
    for (const Outage& c : kOutages) {
        SCOPED_TRACE(c.what);
        OpenTwoPlaying();
        if (HasFatalFailure())
            return;
        const unsigned int stream = Info(0).dwStreamID;
        ASSERT_EQ(stream, Info(1).dwStreamID);
        // The pictures the windows showed, as the view window reports them.
        const unsigned long long shown = Info(0).ullStart + 20;
        for (int window : {0, 1})
            m_page->slot_UpdateTimeByFrame(window, FrameRecord(stream, shown));
        m_ctrl->GetVideoDisplayWndManager()->SetCurSel(0);

        LoseRecorder(c);
        ASSERT_TRUE(PumpUntil([&] { return m_ctrl->IsStreamLost(0) && m_ctrl->IsStreamLost(1); }));
        Pump(20);
        // A killed recorder leaves pictures in the players: their times come after the loss.
        const unsigned long long last = shown + 1;
        for (int window : {0, 1})
            m_page->slot_UpdateTimeByFrame(window, FrameRecord(stream, last));
        for (int window : {0, 1}) {
            EXPECT_EQ(CErrorCodeString::GetErrorCodeString(0x20000013),
                      CPlayerManager::GetInstance()->GetStateText(Info(window).nPort));
            EXPECT_EQ(static_cast<unsigned int>(Ctrl::STATE_ENDED), Info(window).dwState);
        }
        EXPECT_FALSE(m_ctrl->IsStreamNormalEnd(0));
        EXPECT_TRUE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_PLAY));
        EXPECT_FALSE(pane->IsButtonEnabled(DevSynPBVideoDisplay::BTN_PAUSE));

        ASSERT_TRUE(BringRecorderBack(c));
        const size_t opens = PlaybackStarts().size();
        pane->slot_clicked(pane->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_PLAY));
        ASSERT_TRUE(PumpUntil([&] { return PlaybackStarts().size() > opens; }));
        Pump(50);
        EXPECT_EQ(opens + 1, PlaybackStarts().size()) << "one stream for both windows";
        EXPECT_EQ(last, PlaybackStarts().back().first);
        const unsigned int again = Info(0).dwStreamID;
        EXPECT_NE(stream, again);
        EXPECT_EQ(again, Info(1).dwStreamID);
        for (int window : {0, 1}) {
            EXPECT_FALSE(m_ctrl->IsStreamLost(window));
            EXPECT_TRUE(CPlayerManager::GetInstance()->GetStateText(Info(window).nPort).isEmpty());
        }
        ASSERT_TRUE(PumpUntil([&] { return Playing(0) && Playing(1); }));
        m_ctrl->CloseAllStream();
    }
}
