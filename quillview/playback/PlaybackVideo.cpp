/*
 * Fills the tool bar of the playback pane, turns its clicks into calls on the view's playback
 * controller, and turns play-state events back into enabled or disabled buttons. A click goes
 * through slot_clicked to the controller, which GetViewOPCtrl looks up on each use. In the other
 * direction Update sorts the events: 513 and 515 reach the widgets at once, while a 776 is passed
 * on and a normal end arrives in slot_ThreadUpdateUI, which tells the controller before it sets
 * the buttons. The buttons describe one window, the selected one, so most handlers compare the
 * event's window with SelectedWindow first.
 */
#include "PlaybackVideo.h"

#include "skin/SkinPictures.h"
#include "CAppPlaybackStreamCtrl.h"
#include "CCompatiblePlaybackOPCtrl.h"
#include "IntelligentPlaybackSignal.h"
#include "PBBackupByTime.h"
#include "PBRecordEventList.h"
#include "PlaybackTXBar.h"
#include "PlaybackTimeSlider.h"
#include "CPlaybackViewWnd.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/DisplayFrame.h"
#include "widgets/QluVideoSpeedSlider.h"
#include "widgets/ToolbarButton.h"
#include "widgets/UiText.h"
#include "widgets/VideoToolbar.h"

#include "CSingleton.h"

#include <QDateTime>
#include <QDebug>

using MV_INTERACTION_DEF::event_notify_param;
using UiText::Text;

namespace {

// First parameter of a 776 event that stands for the end of a playback stream; Update drops a 776
// with another value.
const unsigned int kPlaybackEndCode = 0xD01;

} // namespace

// Has to be declared before anything instantiates the primary template for this controller, so it
// stands ahead of the instantiation below.
template <>
struct PaneWindowsOf<CCompatiblePlaybackOPCtrl>
{
    using type = CCompatiblePlaybackOPCtrl::CPlaybackIterator;
};

// Supplies the code that the extern template declaration in the header promises; without it the
// base's members would be missing at link time.
template class PlaybackPaneOf<CCompatiblePlaybackOPCtrl>;

PlaybackVideo::PlaybackVideo(unsigned int viewId, QWidget* parent)
    : PlaybackPaneOf<CCompatiblePlaybackOPCtrl>(viewId, parent), m_pRecordList(nullptr),
      m_pOwnCtrl(nullptr)
{
    setObjectName(QStringLiteral("playbackVideo"));
    m_pToolBar->setObjectName(QStringLiteral("playbackToolBar"));
    m_pRecordList = new PBRecordEventList(this);
    // Layout rows have ids 0 to 4, the range slot_clicked tests before its switch. A sixth layout
    // with id 5 would also need BTN_LAYOUT_25 raised, or its click would end in the default branch
    // and do nothing.
    const ToolItem items[] = {
        {SkinPicture::Split1_1, 0, 1, 1, nullptr},
        {SkinPicture::Split1_4, 1, 1, 4, nullptr},
        {SkinPicture::Split1_9, 2, 1, 9, nullptr},
        {SkinPicture::Split1_16, 3, 1, 16, nullptr},
        {SkinPicture::Split1_25, 4, 1, 25, nullptr},
        {SkinPicture::closeAll, BTN_CLOSE_ALL, 0, 0, "IDCS_CLOSE_ALL"},
        {nullptr, 0, 0, 0, nullptr}, // a gap of 100 pixels
        {SkinPicture::PB_play, BTN_PLAY, 0, 0, "IDCS_PLAY"},
        {SkinPicture::PB_pause, BTN_PAUSE, 0, 0, "IDCS_PAUSE"},
        {SkinPicture::PB_stop, BTN_STOP, 0, 0, "IDCS_STOP"},
        {SkinPicture::PB_nextPicture, BTN_NEXT_FRAME, 0, 0, "IDCS_NEXT_FRAME"},
        {SkinPicture::PB_cutBegin, BTN_CUT_BEGIN, 0, 0, nullptr},
        {SkinPicture::PB_cutEnd, BTN_CUT_END, 0, 0, nullptr},
        {SkinPicture::PB_startDownload, BTN_DOWNLOAD, 0, 0, nullptr},
        {SkinPicture::PB_EventList, BTN_EVENT_LIST, 0, 0, nullptr},
    };
    BuildToolBar(items, static_cast<int>(sizeof(items) / sizeof(items[0])), 100,
                 QStringLiteral("pbButton"));
    // Queued, so RefreshPlay runs later from this object's event loop even when the signal is
    // emitted on another thread.
    connect(IntelligentPlaybackSignal::GetInstance(), &PlaybackRefreshSignal::sig_RefreshPlay, this,
            &PlaybackVideo::slot_ThreadSendFrameIndex, Qt::QueuedConnection);
    // Comes last, so that an event finds the buttons and the record list already built.
    AttachToPlayers();
}

// Detaching belongs here and not in a base destructor: by then the override of Update in this
// class would no longer be reached.
PlaybackVideo::~PlaybackVideo() { DetachFromPlayers(); }

CCompatiblePlaybackOPCtrl* PlaybackVideo::GetViewOPCtrl() const
{
    // A controller given by SetViewOPCtrl wins. Otherwise the view is looked up by its id, and the
    // answer is null when the view is gone or its controller is of another type, so callers test
    // it.
    if (m_pOwnCtrl)
        return m_pOwnCtrl;
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element ? dynamic_cast<CCompatiblePlaybackOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

void PlaybackVideo::UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next)
{
    SetButtonEnabled(BTN_PLAY, play);
    SetButtonEnabled(BTN_PAUSE, pause);
    SetButtonEnabled(BTN_STOP, stop);
    SetButtonEnabled(BTN_NEXT_FRAME, next);
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    // Without a controller the four buttons keep the states just passed in, next frame included.
    if (!ctrl)
        return;
    // Stepping one picture is offered only where one window is in play.
    int withPicture = 0;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator windows(ctrl);
    // Two pictures already settle the question, so the walk stops there.
    while (windows.HasNext() && withPicture < 2) {
        windows.GetNext();
        if (windows.IsHasImage())
            ++withPicture;
    }
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    // Only ever takes the button away. With four cells and pictures in two of them, next frame
    // goes off even if the caller asked for it; with one picture, or one cell maximised, the
    // caller's choice stands.
    if (!(grid->GetRegionCellCount() == 1 || withPicture == 1 || grid->IsRegionCellMaxMode()))
        SetButtonEnabled(BTN_NEXT_FRAME, false);
}

void PlaybackVideo::UpdateBackUpBtnState(bool begin, bool end, bool download)
{
    SetButtonEnabled(BTN_CUT_BEGIN, begin);
    SetButtonEnabled(BTN_CUT_END, end);
    SetButtonEnabled(BTN_DOWNLOAD, download);
}

// ---- tool bar ----

void PlaybackVideo::slot_clicked(ToolbarButton* button)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    // Without a controller no button does anything, not even those that only emit a signal or open
    // a window.
    if (!ctrl || !button)
        return;
    const int id = button->id();
    const int selected = SelectedWindow();
    if (id >= BTN_LAYOUT_1 && id <= BTN_LAYOUT_25) {
        ctrl->SetDivideMode(button->value());
        return;
    }
    switch (id) {
    case BTN_CLOSE_ALL:
        ctrl->CloseAllStream();
        UpdatePlayControlBtnState(false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case BTN_PLAY: {
        // The iterator starts before its window: HasNext tells whether there is one, and GetNext
        // must follow before the port or picture is read.
        CCompatiblePlaybackOPCtrl::CPlaybackIterator window(ctrl, selected);
        if (!window.HasNext())
            break;
        window.GetNext();
        // In synchronous play a window that already shows a picture goes on together with the
        // others. One without a picture falls through and is played from the time on its scale.
        if (ctrl->IsSynPlay() && window.IsHasImage()) {
            ctrl->SynPlay();
            break;
        }
        int port = 0;
        if (!window.GetPortID(port) || port <= 0)
            break;
        // The slider belongs to the view's user interface and may be missing; then play starts
        // from today's midnight.
        PlaybackTimeSlider* slider = nullptr;
        if (CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID))
            if (element->m_pViewUI)
                slider = qobject_cast<PlaybackTimeSlider*>(
                    element->m_pViewUI->GetViewWndElement(CPlaybackViewWnd::ELEMENT_TIME_SLIDER));
        const QDate date = slider ? slider->GetEventDate(selected) : QDate::currentDate();
        const int cursor = slider ? slider->GetChannelCurTime(selected) : 0;
        // The handle counts seconds from the row's midnight, while Play wants seconds since the
        // epoch. With the handle at 37800 the sum is local midnight plus 37800, which is 10:30 on
        // an ordinary 24-hour day.
        const qint64 midnight = QDateTime(date, QTime(0, 0, 0)).toSecsSinceEpoch();
        ctrl->Play(static_cast<tuint64>(midnight + cursor), selected);
        break;
    }
    case BTN_PAUSE:
        if (ctrl->IsSynPlay())
            ctrl->SynPause();
        else
            ctrl->Pause(-1);
        break;
    case BTN_STOP:
        ctrl->Stop();
        break;
    case BTN_NEXT_FRAME:
        if (ctrl->IsSynPlay())
            ctrl->SynOneByOneForward();
        else
            ctrl->OneByOneForward(-1);
        break;
    case BTN_CUT_BEGIN:
        // The range is kept by the time slider; the page connects this signal to its slot without
        // a row index.
        emit sig_ClickBackupBeginTime();
        break;
    case BTN_CUT_END:
        emit sig_ClickBackupEndTime();
        break;
    case BTN_DOWNLOAD:
        CSingleton<PBBackupByTime>::GetInstance()->setVisible(true);
        break;
    case BTN_EVENT_LIST: {
        if (selected < 0)
            break;
        const tuint32 eventId = ctrl->GetEventIDByIndex(selected);
        // Worked out in screen coordinates, flush with the pane's right edge. For a pane of 800 by
        // 600 at (100, 50), a list 300 wide and a tool bar 40 high, the list gets x 600, y 60 and
        // height 610 - 60 = 550.
        const QPoint topRight = mapToGlobal(QPoint(width(), 10));
        const int bottom = mapToGlobal(QPoint(0, height() - TOOLBAR_HEIGHT)).y();
        m_pRecordList->setGeometry(topRight.x() - m_pRecordList->width(), topRight.y(),
                                   m_pRecordList->width(), bottom - topRight.y());
        m_pRecordList->UpdateEventList(eventId);
        m_pRecordList->show();
        break;
    }
    default:
        break;
    }
}

void PlaybackVideo::slot_SpeedChange(int speed)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    // A change reported while the slider is disabled goes no further, so it cannot alter the speed
    // of a stopped or paused window.
    if (!ctrl || !m_pSpeedSlider->isEnabled())
        return;
    if (!ctrl->IsSynPlay()) {
        ctrl->PlayToSpecialSpeed(SelectedWindow(), speed);
        return;
    }
    // In synchronous play each window with a picture gets the same speed, not just the selected
    // one.
    CCompatiblePlaybackOPCtrl::CPlaybackIterator windows(ctrl);
    while (windows.HasNext()) {
        windows.GetNext();
        if (windows.IsHasImage())
            ctrl->PlayToSpecialSpeed(windows.GetIndex(), speed);
    }
}

// ---- events ----

void PlaybackVideo::Update(event_notify_param event, CObservable<event_notify_param>*)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    switch (event.dwEvent) {
    case 513:
        // Parameter 4 is the window and parameter 1 the speed. The two casts keep the low 32 bits
        // and read them as signed, so 0xFFFFFFFE becomes -2.
        if (ctrl && static_cast<int>(event.ullParam4) == SelectedWindow())
            m_pSpeedSlider->SetCurPos(
                m_pSpeedSlider->GetPosBySpeed(static_cast<tint32>(static_cast<tuint32>(event.ullParam1))));
        return;
    case 515:
        // Parameter 3 is the port; events of ports that this view does not play are passed over.
        if (ctrl && ctrl->IsExistPlayPort(static_cast<int>(event.ullParam3)))
            ApplyStateEvent(static_cast<tuint32>(event.ullParam1), static_cast<int>(event.ullParam4));
        return;
    // Sent from a player's thread, so no widget is touched here. Parameter 2 is the window and
    // parameter 3 the reason, 0 for a normal end.
    case 776:
        if (static_cast<tuint32>(event.ullParam1) != kPlaybackEndCode)
            return;
        // An end with a reason (the connection lost) is no end of the recording.
        if (static_cast<tuint32>(event.ullParam3) != 0)
            StreamLost(static_cast<int>(event.ullParam2), static_cast<tuint32>(event.ullParam3));
        else
            emit sig_ThreadUpdateUI(776, static_cast<int>(event.ullParam2));
        return;
    case 4096:
        if (ctrl && ctrl->GetAudioWindow() >= 0)
            ctrl->CloseAudio(ctrl->GetAudioWindow());
        return;
    // Known events that need nothing here, listed to keep them out of the debug output below.
    case 257:
    case 260:
    case 261:
    case 786:
    case 788:
        return;
    default:
        qDebug() << ">>>>>>PlaybackVideo::Update<<<<<<" << event.dwEvent << " none handle.";
        return;
    }
}

void PlaybackVideo::ApplyStateEvent(tuint32 state, int window)
{
    // Not tested for null, because Update calls this only after it has found a controller.
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    switch (state) {
    case CSinglePlay::PLAY_STATE_STOPPED:
        UpdatePlayControlBtnState(false, false, false, false);
        UpdateBackUpBtnState(false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case CSinglePlay::PLAY_STATE_PLAYING:
        if (window != SelectedWindow())
            break;
        UpdatePlayControlBtnState(false, true, true, false);
        {
            int rate = 1;
            ctrl->GetCurPlaySpeed(rate);
            UpdatePlaySpeedSliderState(true, rate);
        }
        break;
    case CSinglePlay::PLAY_STATE_PAUSED:
        if (window != SelectedWindow())
            break;
        // A window held back by synchronous play is also reported as paused. The user did not
        // pause it, so play is not offered, only stop.
        if (ctrl->IsSynWait(window)) {
            UpdatePlayControlBtnState(false, false, true, false);
            int rate = 1;
            ctrl->GetCurPlaySpeed(rate);
            UpdatePlaySpeedSliderState(false, rate);
        } else {
            // Play goes on at the window's speed: the slider keeps showing it.
            UpdatePlayControlBtnState(true, false, true, true);
            UpdatePlaySpeedSliderState(false, WindowSpeed(window));
        }
        break;
    default:
        break;
    }
}

void PlaybackVideo::slot_ThreadUpdateUI(tuint32 code, int index)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    // Comes before the selection test, so that the controller also learns of the end of a window
    // that is not selected.
    if (code == 776)
        ctrl->NotifyStreamNormalEnd(index);
    if (index != SelectedWindow())
        return;
    switch (code) {
    case 776:
    case 773:
    case 0x2000001E:
        UpdatePlayControlBtnState(false, false, true, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case STREAM_LOST:
        // Unlike a normal end, a lost stream leaves play enabled, so the user can ask for the
        // recording again.
        UpdatePlayControlBtnState(true, false, true, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case 774:
        UpdatePlayControlBtnState(false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        m_pTXBar->hide();
        break;
    case 786:
        // The same code reports success and failure; the controller knows which it was for this
        // window.
        if (ctrl->IsSuccessOpenInStream(index)) {
            UpdatePlayControlBtnState(false, true, true, false);
            UpdatePlaySpeedSliderState(true, 1);
        } else {
            UpdatePlayControlBtnState(true, false, true, false);
            UpdatePlaySpeedSliderState(false, 1);
        }
        break;
    default:
        break;
    }
}

void PlaybackVideo::slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex)
{
    CAppPlaybackStreamCtrl::GetInstance()->RefreshPlay(streamID, static_cast<tuint32>(frameIndex));
}

// ---- the controller ----

tuint32 PlaybackVideo::AddSnapObserver(int window)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    // Without a controller nothing is registered and the answer is 0.
    return ctrl ? ctrl->AddObserver(window, this) : 0;
}

void PlaybackVideo::DelSnapObserver(int window)
{
    if (CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->DeleteObserver(window, this);
}
