// The playback page against a simulated recorder, its controller over the video pane's display
// area: the record types the control bar sends, the playback right asked before an open, a
// channel double-clicked into the selected window at its row's cursor, the buttons that follow
// the players' play states and the next-frame rule, drops, the volume pop-up's slider, the record
// list and a snapshot without its folder setting.
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/CPlaybackViewWnd.h"
#include "playback/PBRecordEventList.h"
#include "playback/PlaybackControlBar.h"
#include "playback/PlaybackTXBar.h"
#include "playback/PlaybackTimeSlider.h"
#include "playback/PlaybackVideo.h"
#include "playback/PlaybackViewTopWnd.h"
#include "playback/RecordTypeGroup.h"
#include "playback/ScaleChannelItem.h"
#include "CPlaybackPageFixture.h"
#include "device/AreaChannelTree.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "live/CVideoDisplayWndManager.h"
#include "live/Vyre_LiveVideoDisplayAndFuncUI.h"
#include "live/VolumeSlider.h"
#include "config/CAppBasicConfig.h"
#include "device/CErrorCodeString.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluCalendarWidget.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluVideoSpeedSlider.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoToolbar.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "DatabaseRecords.h"
#include "NodeConfigStruct.h"
#include "Lexa.h"
#include "Warden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDataStream>
#include <QDateTime>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <cstring>
#include <memory>

using namespace playback_test;

namespace {

QByteArray Payload(int area, int channel, int type)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<qint32>(area) << static_cast<qint32>(channel) << static_cast<qint32>(type);
    return bytes;
}

class PlaybackPageTest : public CPlaybackPageFixture
{
protected:
    bool Enabled(int id) const { return Pane()->ToolBar()->itemAt(id)->isEnabled(); }
    void SendState(unsigned int state, int window)
    {
        MV_INTERACTION_DEF::event_notify_param e{};
        e.dwEvent = 515;
        e.ullParam1 = state;
        e.ullParam3 = static_cast<tuint64>(Port(window));
        e.ullParam4 = static_cast<tuint64>(window);
        Pane()->Update(e, nullptr);
    }
};

} // namespace

TEST(PlaybackControls, RecordTypeMask)
{
    live_test::Application();
    PLAYBACK::RecordTypeGroup group;
    const struct
    {
        bool manual, schedule, motion, sensor, main;
        tuint32 mask;
    } cases[] = {
        {true, true, true, true, false, 0xF},
        {true, true, true, true, true, 0xFFFF},
        {false, false, false, false, false, 0},
        {false, false, false, false, true, 0x8000},
        {false, true, false, true, false, 0xA},
        {true, false, true, false, true, 0x8005},
    };
    for (const auto& c : cases) {
        group.Manual()->setChecked(c.manual);
        group.Schedule()->setChecked(c.schedule);
        group.Motion()->setChecked(c.motion);
        group.Sensor()->setChecked(c.sensor);
        group.MainStream()->setChecked(c.main);
        EXPECT_EQ(group.GetEventMask(), c.mask) << std::hex << c.mask;
    }
    group.ResetCtrlState();
    EXPECT_EQ(group.GetEventMask(), 0xFFFFu);
    EXPECT_FALSE(group.SynPlayback()->isChecked());
}

TEST(PlaybackControls, VolumeFollowsThePressFromTheBottom)
{
    live_test::Application();
    VolumeSlider slider;
    slider.resize(20, 64);
    const struct
    {
        int y;
        int volume;
    } cases[] = {{-10, 100}, {0, 100}, {32, 50}, {48, 25}, {64, 0}, {90, 0}};
    for (const auto& c : cases) {
        slider.UpdateVolume(c.y);
        EXPECT_EQ(slider.Volume(), c.volume) << "pressed at " << c.y;
    }
    slider.UpdateStatu(false); // audio off: presses change nothing
    slider.UpdateVolume(0);
    EXPECT_EQ(slider.Volume(), 0);
}

TEST(PlaybackControls, DropsCarryExactlyThreeIntegers)
{
    const struct
    {
        QByteArray bytes;
        bool ok;
        tuint32 channel;
    } cases[] = {
        {Payload(5, 1001, 0x103), true, 1001},
        {Payload(5, 1001, 0x103) + QByteArray(1, 0), false, 0},
        {Payload(5, 1001, 0x103).left(8), false, 0},
        {QByteArray(), false, 0},
    };
    for (const auto& c : cases) {
        tuint32 channel = 0;
        EXPECT_EQ(PlaybackVideo::DecodeDragChannel(c.bytes, channel), c.ok) << c.bytes.size();
        if (c.ok) {
            EXPECT_EQ(channel, c.channel);
        }
    }
}

TEST(PlaybackControls, SnapshotNamesUseTheFrameTimeWithThreeDigitMilliseconds)
{
    // 2016-03-01 10:20:30.007 UTC in 100-ns units since 1601.
    const unsigned long long time = (1456827630007ULL + 11644473600000ULL) * 10000ULL;
    qputenv("TZ", "UTC");
    const QString name = Vyre_LiveVideoDisplayAndFuncUI::MakeSnapFileName(QStringLiteral("/Pictures"),
                                                                         QStringLiteral("Gate"), time);
    EXPECT_EQ(name, QStringLiteral("/Pictures/Gate_2016_03_01_10_20_30_007.bmp"));
}

TEST_F(PlaybackPageTest, AnOpenWithoutThePlaybackRightNamesTheChannel)
{
    QString seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<Vyre_MessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        for (QLabel* label : box->findChildren<QLabel*>())
            seen += label->text() + QLatin1Char('|');
        box->reject();
    });
    const size_t opens = PlaybackStarts().size();
    EXPECT_FALSE(m_pPage->GetControlBar()->slot_OpenChannelRecord(Channel(1), 0));
    char name[129] = {0};
    {
        COneNodeIterator nodes(Channel(1));
        ASSERT_TRUE(nodes.GetNode());
        nodes.GetNode()->GetNodeFullName(name, 128);
    }
    EXPECT_TRUE(seen.contains(QString::fromUtf8(name))) << seen.toStdString();
    Pump(50);
    EXPECT_EQ(PlaybackStarts().size(), opens);
    EXPECT_EQ(m_pCtrl->GetChannelIDByIndex(0), 0u);
}

TEST_F(PlaybackPageTest, ADoubleClickedChannelOpensInTheSelectedWindowAtItsRowsCursor)
{
    LogInAdministrator();
    m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(3);
    m_pPage->GetTimeSlider()->Row(3)->slot_UpdateTime(3600);
    QTreeWidgetItem item;
    item.setData(0, AreaChannelTree::NID_ROLE, Channel(2));
    m_pPage->GetControlBar()->slot_TreeDoubleClicked(&item, 0);
    ASSERT_TRUE(PumpUntil([&] { return !PlaybackStarts().empty(); }));
    EXPECT_EQ(PlaybackStarts().back().first, kDay + 3600);
    EXPECT_EQ(m_pCtrl->GetChannelIDByIndex(3), Channel(2));

    // A record type unticked and the last one too: every stream closes.
    auto* types = m_pPage->GetControlBar()->RecordTypes();
    for (QluCheckBox* box : {types->Manual(), types->Schedule(), types->Motion(), types->Sensor(),
                             types->MainStream()})
        box->setChecked(false);
    EXPECT_EQ(m_pCtrl->GetChannelIDByIndex(3), 0u);
}

TEST_F(PlaybackPageTest, ButtonsFollowThePlayStatesAndTheNextFrameRule)
{
    LogInAdministrator();
    ASSERT_TRUE(OpenPlaying(0));
    m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(0);
    SendState(CSinglePlay::PLAY_STATE_PLAYING, 0);
    EXPECT_FALSE(Enabled(PlaybackVideo::BTN_PLAY));
    EXPECT_TRUE(Enabled(PlaybackVideo::BTN_PAUSE));
    EXPECT_TRUE(Enabled(PlaybackVideo::BTN_STOP));
    EXPECT_TRUE(Pane()->SpeedSlider()->isEnabled());
    SendState(CSinglePlay::PLAY_STATE_PAUSED, 0);
    EXPECT_TRUE(Enabled(PlaybackVideo::BTN_PLAY));
    EXPECT_FALSE(Enabled(PlaybackVideo::BTN_PAUSE));
    EXPECT_TRUE(Enabled(PlaybackVideo::BTN_NEXT_FRAME)); // one window with a picture
    EXPECT_FALSE(Pane()->SpeedSlider()->isEnabled());

    // The window tool bar over the playing window under the mouse, none where nothing plays.
    m_pPage->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pPage.get(), 30000));
    QWidget* area = Pane()->DisplayArea();
    const QPoint overFirst = area->mapTo(Pane(), QPoint(area->width() / 4, area->height() / 4));
    const QPoint overFourth = area->mapTo(Pane(), QPoint(area->width() * 3 / 4, area->height() * 3 / 4));
    ASSERT_EQ(CPlayerManager::GetInstance()->GetPlayState(Port(0)), CSinglePlay::PLAY_STATE_PLAYING);
    const auto move = [this](const QPoint& at) {
        QMouseEvent event(QEvent::MouseMove, at, Pane()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Pane(), &event);
    };
    move(overFirst);
    EXPECT_TRUE(Pane()->WindowToolBar()->isVisible());
    move(overFourth);
    EXPECT_FALSE(Pane()->WindowToolBar()->isVisible());

    // A second window with a picture: no stepping in a grid of four, whatever the caller says.
    ASSERT_TRUE(OpenPlaying(1));
    m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(0);
    Pane()->UpdatePlayControlBtnState(true, false, true, true);
    EXPECT_FALSE(Enabled(PlaybackVideo::BTN_NEXT_FRAME));
    m_pCtrl->SetDivideMode(1);
    Pane()->UpdatePlayControlBtnState(true, false, true, true);
    EXPECT_TRUE(Enabled(PlaybackVideo::BTN_NEXT_FRAME));
    m_pCtrl->SetDivideMode(4);
    ASSERT_TRUE(OpenPlaying(1));

    // A stop of any window, also one not selected, disables the play and backup buttons.
    Pane()->UpdateBackUpBtnState(true, true, true);
    m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(0);
    SendState(CSinglePlay::PLAY_STATE_STOPPED, 1);
    for (int id : {PlaybackVideo::BTN_PLAY, PlaybackVideo::BTN_PAUSE, PlaybackVideo::BTN_STOP,
                   PlaybackVideo::BTN_NEXT_FRAME, PlaybackVideo::BTN_CUT_BEGIN,
                   PlaybackVideo::BTN_CUT_END, PlaybackVideo::BTN_DOWNLOAD})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Pane()->SpeedSlider()->isEnabled());

    // A speed change while the slider is disabled changes nothing.
    const int before = m_pCtrl->GetSynSpeed();
    int rate = 0;
    m_pCtrl->GetCurPlaySpeed(rate);
    Pane()->slot_SpeedChange(4);
    int after = 0;
    m_pCtrl->GetCurPlaySpeed(after);
    EXPECT_EQ(after, rate);
    EXPECT_EQ(m_pCtrl->GetSynSpeed(), before);

    // The layout buttons follow the grid.
    Pane()->UpdateButtonState(9);
    EXPECT_TRUE(Pane()->ToolBar()->itemAt(2)->isSelected());
}

// Paused, a window keeps the speed it plays at (its picture's badge shows it, and play goes on
// at it): the slider shows that speed, whether the pause comes from the player or the window
// is selected again.
TEST_F(PlaybackPageTest, APausedWindowsSliderShowsItsSpeed)
{
    LogInAdministrator();
    ASSERT_TRUE(OpenPlaying(0));
    m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(0);
    SendState(CSinglePlay::PLAY_STATE_PLAYING, 0);
    QluVideoSpeedSlider* slider = Pane()->SpeedSlider();
    const struct
    {
        int speed;
    } cases[] = {{4}, {-2}, {1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Pane()->slot_SpeedChange(c.speed);
        int rate = 0;
        ASSERT_TRUE(m_pCtrl->GetCurPlaySpeed(rate));
        ASSERT_EQ(rate, c.speed);
        Pane()->slot_clicked(Pane()->ToolBar()->itemAt(PlaybackVideo::BTN_PAUSE));
        ASSERT_EQ(CPlayerManager::GetInstance()->GetPlayState(Port(0)), CSinglePlay::PLAY_STATE_PAUSED);
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_EQ(slider->GetCurPos(), slider->GetPosBySpeed(c.speed));
        // The state as the view window shows it when the window is selected again.
        Pane()->UpdatePlaySpeedSliderState(true, 1);
        SendState(CSinglePlay::PLAY_STATE_PAUSED, 0);
        EXPECT_EQ(slider->GetCurPos(), slider->GetPosBySpeed(c.speed));
        Pane()->slot_clicked(Pane()->ToolBar()->itemAt(PlaybackVideo::BTN_PLAY));
        ASSERT_EQ(CPlayerManager::GetInstance()->GetPlayState(Port(0)), CSinglePlay::PLAY_STATE_PLAYING);
        EXPECT_TRUE(slider->isEnabled());
        EXPECT_EQ(slider->GetCurPos(), slider->GetPosBySpeed(c.speed));
    }
}

TEST_F(PlaybackPageTest, ADropOfADeviceNodeOpensNothing)
{
    LogInAdministrator();
    QSignalSpy drops(Pane(), &PlaybackVideo::sig_DropOpenChannelRecord);
    Pump(50);
    QWidget* area = Pane()->DisplayArea();
    const QPoint inArea(area->width() / 4, area->height() / 4); // window 0
    ASSERT_EQ(m_pCtrl->GetVideoDisplayWndManager()->GetIndexByPoint(inArea), 0);
    const QPoint at = area->mapTo(Pane(), inArea);
    for (int node : {static_cast<int>(kRecorder), static_cast<int>(Channel(0)), 99999}) {
        QMimeData data;
        data.setData(QLatin1String(AreaChannelTree::PLAYBACK_CHANNEL_MIME), Payload(0, node, 0));
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the pane: the application delivers drops only to a running drag's target.
        static_cast<QObject*>(Pane())->event(&drop);
    }
    ASSERT_EQ(drops.count(), 1);
    EXPECT_EQ(drops.at(0).at(0).toUInt(), Channel(0));
    EXPECT_EQ(drops.at(0).at(1).toInt(), 0);
}

// In the synchronous mode a window ahead of the others waits paused, with the language's waiting
// text over its video (once a fixed Chinese text in every language): only stop is offered and
// the slider shows the common speed without taking a change.
TEST_F(PlaybackPageTest, AWaitingWindowOffersOnlyStop)
{
    LogInAdministrator();
    ASSERT_TRUE(OpenPlaying(0));
    ASSERT_TRUE(OpenPlaying(1));
    m_pCtrl->UpdateSynPlaybackInfo(0, kDay + 60);
    m_pCtrl->SwitchSynPlayback(true);
    ASSERT_TRUE(PumpUntil([&] {
        return m_pCtrl->IsSuccessOpenInStream(0) && m_pCtrl->IsSuccessOpenInStream(1);
    }));
    m_pCtrl->UpdateSynPlaybackInfo(0, kDay + 103);
    m_pCtrl->UpdateSynPlaybackInfo(1, kDay + 100);
    m_pCtrl->CheckSynPlayback();
    ASSERT_TRUE(m_pCtrl->IsSynWait(0));
    ASSERT_FALSE(m_pCtrl->IsSynWait(1));
    EXPECT_EQ(QStringLiteral("Waiting for the other windows"), CPlayerManager::GetInstance()->GetStateText(Port(0)));
    EXPECT_TRUE(CPlayerManager::GetInstance()->GetStateText(Port(1)).isEmpty());

    struct Case {
        int selected;
        bool play, pause, stop, step, slider;
    };
    const Case cases[] = {
        {0, false, false, true, false, false}, // waiting
        {1, true, false, true, false, false},  // paused by hand (two pictures: no stepping)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(c.selected);
        SendState(CSinglePlay::PLAY_STATE_PAUSED, c.selected);
        EXPECT_EQ(Enabled(PlaybackVideo::BTN_PLAY), c.play);
        EXPECT_EQ(Enabled(PlaybackVideo::BTN_PAUSE), c.pause);
        EXPECT_EQ(Enabled(PlaybackVideo::BTN_STOP), c.stop);
        EXPECT_EQ(Enabled(PlaybackVideo::BTN_NEXT_FRAME), c.step);
        EXPECT_EQ(Pane()->SpeedSlider()->isEnabled(), c.slider);
    }
    // A state of a window that is not selected leaves the buttons alone.
    m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(1);
    SendState(CSinglePlay::PLAY_STATE_PAUSED, 1);
    SendState(CSinglePlay::PLAY_STATE_PLAYING, 0);
    EXPECT_TRUE(Enabled(PlaybackVideo::BTN_PLAY));
    EXPECT_FALSE(Enabled(PlaybackVideo::BTN_PAUSE));
}

// The record list of a window: the device's recordings of the searched day, numbered from 1 in
// the search's order; a second search replaces the lines and no search leaves none.
TEST_F(PlaybackPageTest, TheRecordListShowsTheSearchedDaysLinesBySource)
{
    LogInAdministrator();
    const std::vector<devsim::CSimRecording> day = devsim::CSimRecordings::DefaultDay(kDay);
    ASSERT_FALSE(day.empty());
    ASSERT_TRUE(OpenPlaying(0));
    PBRecordEventList list;
    list.UpdateEventList(m_pCtrl->GetEventIDByIndex(0));
    ASSERT_EQ(static_cast<size_t>(list.Entries().size()), day.size());
    for (int i = 0; i < list.Entries().size(); ++i) {
        SCOPED_TRACE(i);
        const PBRecordEventList::PBEventData& e = list.Entries().at(i);
        EXPECT_EQ(e.source, 0xC02u);
        EXPECT_EQ(e.node, Channel(0));
        EXPECT_EQ(e.start, day[static_cast<size_t>(i)].start);
        EXPECT_EQ(e.end, day[static_cast<size_t>(i)].end);
        QTreeWidgetItem* line = list.Tree()->topLevelItem(i);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text(0), QString::number(i + 1));
        EXPECT_EQ(line->text(1), QDateTime::fromSecsSinceEpoch(static_cast<qint64>(e.start))
                                     .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
        EXPECT_NE(line->text(4), LANGUAGE_SRC_GetResourceString("IDCS_UNKNOWN"));
    }

    // A day of its own for the second channel: only its lines, numbered from 1 again.
    Recordings().Set(1, {{kDay + 100, kDay + 200, 0x1}, {kDay + 300, kDay + 400, 0x4}});
    ASSERT_TRUE(OpenPlaying(1));
    m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(1);
    list.UpdateEventList(m_pCtrl->GetEventIDByIndex(1));
    ASSERT_EQ(list.Entries().size(), 2);
    EXPECT_EQ(list.Tree()->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(list.Entries().at(1).start, kDay + 300);
    EXPECT_EQ(list.Tree()->topLevelItemCount(), 2);

    list.UpdateEventList(0);
    EXPECT_TRUE(list.Entries().isEmpty());
    EXPECT_EQ(list.Tree()->topLevelItemCount(), 0);
}

// Without the path setting there is no folder the user chose: the snapshot is refused with the
// path error and nothing is registered to take pictures.
TEST_F(PlaybackPageTest, ASnapshotWithoutThePathSettingIsRefused)
{
    LogInAdministrator();
    ASSERT_TRUE(OpenPlaying(0));
    QWidget* area = Pane()->DisplayArea();
    const QPoint overFirst = area->mapTo(Pane(), QPoint(area->width() / 4, area->height() / 4));
    QMouseEvent move(QEvent::MouseMove, overFirst, Pane()->mapToGlobal(overFirst), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Pane(), &move);
    QString seen;
    QTimer::singleShot(0, [&seen] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        for (QLabel* label : box->findChildren<QLabel*>())
            seen += label->text() + QLatin1Char('|');
        box->close();
    });
    Pane()->slot_ScreenShot();
    EXPECT_TRUE(seen.contains(LANGUAGE_SRC_GetResourceString("IDCS_SNAP_PATH_ERROR")))
        << seen.toStdString();
    PlaybackVideo::SnapInfo info;
    EXPECT_FALSE(Pane()->GetSnapInfo(0, info));
}

// The recorder stopped (its connections open and silent) or killed while a window plays: once
// the transport gives the connection up, the window says so over its last picture, as a live
// cell does, and offers Play; Play after the recorder is back opens the stream again at the
// window's time.
TEST_F(PlaybackPageTest, ALostRecorderIsNamedOverTheWindowAndPlayOpensItAgainAtItsTime)
{
    LogInAdministrator();
    AlertMessageBox::setTiming(600000, 1);
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    for (const Outage& c : kOutages) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenPlaying(0));
        m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(0);
        const unsigned int stream = m_pCtrl->GetStreamIDByIndex(0);
        ASSERT_TRUE(PumpUntil([&] { return m_frames.Count(stream) > 30; }));
        // The page reports every shown picture's time; the last one here.
        const unsigned long long shown = m_frames.Of(stream).back().seconds;
        m_pCtrl->UpdateSynPlaybackInfo(0, shown);
        AlertMessageBox::clear();

        LoseRecorder(c);
        ASSERT_TRUE(PumpUntil([&] { return m_pCtrl->IsStreamLost(0); }));
        Pump(20);
        EXPECT_EQ(CErrorCodeString::GetErrorCodeString(0x20000013),
                  CPlayerManager::GetInstance()->GetStateText(Port(0)));
        EXPECT_TRUE(AlertMessageBox::instance()->text().contains(
            LANGUAGE_SRC_GetResourceString("IDCS_VIDEO_ABNORMAL_TERMINATION")));
        EXPECT_FALSE(m_pCtrl->IsStreamNormalEnd(0)) << "not the recording's end";
        EXPECT_TRUE(Enabled(PlaybackVideo::BTN_PLAY));
        EXPECT_FALSE(Enabled(PlaybackVideo::BTN_PAUSE));
        EXPECT_TRUE(Enabled(PlaybackVideo::BTN_STOP));

        ASSERT_TRUE(BringRecorderBack(c));
        const size_t opens = PlaybackStarts().size();
        Pane()->slot_clicked(Pane()->ToolBar()->itemAt(PlaybackVideo::BTN_PLAY));
        ASSERT_TRUE(PumpUntil([&] { return PlaybackStarts().size() > opens; }));
        EXPECT_EQ(shown, PlaybackStarts().back().first);
        const unsigned int again = m_pCtrl->GetStreamIDByIndex(0);
        EXPECT_NE(stream, again);
        ASSERT_TRUE(PumpUntil([&] { return m_frames.Count(again) > 0; }));
        EXPECT_FALSE(m_pCtrl->IsStreamLost(0));
        EXPECT_TRUE(CPlayerManager::GetInstance()->GetStateText(Port(0)).isEmpty());
        m_pCtrl->CloseStream(0);
        EXPECT_EQ(nullptr, streams->GetMainStreamInfo(again));
    }
}

// Play pressed on a searched window before the search's answer, at a time after the day's last
// recording: the window and a notice say that no recording follows, instead of a player that
// never shows anything.
TEST_F(PlaybackPageTest, APlayAfterEveryRecordingSaysSoOverItsWindow)
{
    LogInAdministrator();
    AlertMessageBox::setTiming(600000, 1);
    AlertMessageBox::clear();
    Recordings().Set(1, {{kDay + 3600, kDay + 7200, devsim::RECORD_MANUAL}});
    // The view window relays the stream controller's results to the page, as in the program.
    struct CViewWindow : CPlaybackViewWnd {
        explicit CViewWindow(PlaybackViewTopWnd* page) : CPlaybackViewWnd(kViewID)
        {
            QObject::connect(this, &CPlaybackViewWnd::sig_ProcessRequestResult, page,
                             &PlaybackViewTopWnd::slot_ProcessRequestResult, Qt::QueuedConnection);
            CAppPlaybackStreamCtrl::GetInstance()->AddObserver(this);
        }
        ~CViewWindow() override { CAppPlaybackStreamCtrl::GetInstance()->DeleteObserver(this); }
    } window(m_pPage.get());
    ASSERT_TRUE(m_pCtrl->FindRecEventInfo(Channel(1), kDay, kDay + 86399, 0xFFFF, 2));
    ASSERT_TRUE(m_pCtrl->Play(kDay + 10 * 3600, 2));
    ASSERT_GT(Port(2), 0);
    const QString why = LANGUAGE_SRC_GetResourceString("IDCS_NO_RECORDING_AFTER_START");
    ASSERT_FALSE(why.isEmpty());
    ASSERT_TRUE(PumpUntil([&] { return m_events.Count(789) > 0; })) << "the stream controller said nothing";
    ASSERT_TRUE(PumpUntil([&] { return CPlayerManager::GetInstance()->GetStateText(Port(2)) == why; }))
        << CPlayerManager::GetInstance()->GetStateText(Port(2)).toStdString();
    EXPECT_TRUE(AlertMessageBox::instance()->text().contains(why));
    EXPECT_TRUE(PlaybackStarts().empty());
}
