/*
 * Runs the video pane of the synchronised playback page, between its tool bar and the controller.
 * Clicks and speed changes go to the controller, usually for the whole group rather than one
 * window. Events come back through Update, which applies state changes at once and hands the
 * normal end of a stream on as a signal; slot_ThreadUpdateUI turns such codes into button states.
 * The tool bar describes the selected window, so most events for other windows leave it alone. The
 * controller and the time scale are looked up at each use and may be null.
 */
#include "DevSynPBVideoDisplay.h"

#include "skin/SkinPictures.h"
#include "CAppDevSynPlaybackStreamCtrl.h"
#include "CDevSynPlaybackOPCtrl.h"
#include "CDevSynPlaybackViewWnd.h"
#include "DevSyncPlaybackSignal.h"
#include "PBBackupByTime.h"
#include "PBPathShowAndModify.h"
#include "PlaybackTXBar.h"
#include "PlaybackTimeSlider.h"
#include "device/CAreaHelper.h"
#include "device/NodeInfoHelper.h"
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
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "CTypeCheck.h"

#include <QCursor>
#include <QDateTime>
#include <QDebug>

using MV_INTERACTION_DEF::event_notify_param;
using UiText::Text;

namespace {

const tuint32 kDownloadSource = 3077;

// False also for an id that finds no node; Download relies on this before it uses the node
// pointer.
bool IsChannelNode(tuint32 node)
{
    COneNodeIterator nodes(node);
    CLocalNode* found = nodes.GetNode();
    return found && CTypeCheck::IsChannel_s(found->GetNodeType());
}

} // namespace

// Tells the pane template which iterator walks this controller's windows. The specialisation has
// to stand before the instantiation below, which would otherwise take the general template.
template <>
struct PaneWindowsOf<CDevSynPlaybackOPCtrl>
{
    using type = CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator;
};

// Compiles the template's members for this controller in this source file.
template class PlaybackPaneOf<CDevSynPlaybackOPCtrl>;

DevSynPBVideoDisplay::DevSynPBVideoDisplay(unsigned int viewId, QWidget* parent)
    : PlaybackPaneOf<CDevSynPlaybackOPCtrl>(viewId, parent), m_pOwnCtrl(nullptr),
      m_pOwnSlider(nullptr)
{
    setObjectName(QStringLiteral("devSynPlaybackVideo"));
    m_pToolBar->setObjectName(QStringLiteral("devSynToolBar"));
    // A layout button's value, from 1 to 25, is what slot_clicked passes to SetDivideMode. The row
    // count is computed from the array, so a row can be added without changing the call below.
    const ToolItem items[] = {
        {SkinPicture::Split1_1, 0, 1, 1, nullptr},
        {SkinPicture::Split1_4, 1, 1, 4, nullptr},
        {SkinPicture::Split1_9, 2, 1, 9, nullptr},
        {SkinPicture::Split1_16, 3, 1, 16, nullptr},
        {SkinPicture::Split1_25, 4, 1, 25, nullptr},
        {SkinPicture::closeAll, BTN_CLOSE_ALL, 0, 0, "IDCS_CLOSE_ALL"},
        {nullptr, 0, 0, 0, nullptr}, // a gap of 50 pixels
        {SkinPicture::PB_play, BTN_PLAY, 0, 0, "IDCS_PLAY"},
        {SkinPicture::PB_pause, BTN_PAUSE, 0, 0, "IDCS_PAUSE"},
        {SkinPicture::PB_stop, BTN_STOP, 0, 0, "IDCS_STOP"},
        {SkinPicture::PB_nextPicture, BTN_NEXT_FRAME, 0, 0, "IDCS_NEXT_FRAME"},
        {SkinPicture::PB_cutBegin, BTN_CUT_BEGIN, 0, 0, "IDCS_BACKUP_START_TIME"},
        {SkinPicture::PB_cutEnd, BTN_CUT_END, 0, 0, "IDCS_BACKUP_END_TIME"},
        {SkinPicture::PB_startDownload, BTN_DOWNLOAD, 0, 0, "IDCS_BACKUP_START"},
    };
    BuildToolBar(items, static_cast<int>(sizeof(items) / sizeof(items[0])), 50,
                 QStringLiteral("dsButton"));
    m_pToolBar->installEventFilter(this);
    // The buttons must exist before their state is set, so this follows BuildToolBar. Nothing
    // plays yet, and the controls start disabled.
    UpdatePlayControlBtnState(false, false, false, false, false);
    UpdatePlaySpeedSliderState(false, 1);
    // The queued connection makes the slot run from the event loop of the pane's own thread, even
    // when a playback thread emits the signal.
    connect(DevSyncPlaybackSignal::GetInstance(), &PlaybackRefreshSignal::sig_RefreshPlay, this,
            &DevSynPBVideoDisplay::slot_ThreadSendFrameIndex, Qt::QueuedConnection);
    // Attaching comes last, so that the first player event finds the tool bar and slider ready.
    AttachToPlayers();
}

// Detaching happens here and not in a base destructor because virtual calls still reach this
// class's versions while its destructor runs.
DevSynPBVideoDisplay::~DevSynPBVideoDisplay() { DetachFromPlayers(); }

// The pane does not own these objects. A null pointer leaves the lookup through the view id in
// force.
void DevSynPBVideoDisplay::SetViewParts(CDevSynPlaybackOPCtrl* ctrl, PlaybackTimeSlider* slider)
{
    m_pOwnCtrl = ctrl;
    m_pOwnSlider = slider;
}

// Null when the view is unknown or its controller has another type, so each caller tests the
// result.
CDevSynPlaybackOPCtrl* DevSynPBVideoDisplay::GetViewOPCtrl() const
{
    if (m_pOwnCtrl)
        return m_pOwnCtrl;
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element ? dynamic_cast<CDevSynPlaybackOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

PlaybackTimeSlider* DevSynPBVideoDisplay::TimeSlider() const
{
    if (m_pOwnSlider)
        return m_pOwnSlider;
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element && element->m_pViewUI
               ? qobject_cast<PlaybackTimeSlider*>(element->m_pViewUI->GetViewWndElement(
                     CDevSynPlaybackViewWnd::ELEMENT_TIME_SLIDER))
               : nullptr;
}

// The flags are what the caller would allow; two buttons are narrowed further. Download also needs
// a marked range on the time scale, and the single-picture step depends on how many windows play.
void DevSynPBVideoDisplay::UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next,
                                                     bool backup)
{
    SetButtonEnabled(BTN_PLAY, play);
    SetButtonEnabled(BTN_PAUSE, pause);
    SetButtonEnabled(BTN_STOP, stop);
    SetButtonEnabled(BTN_NEXT_FRAME, next);
    SetButtonEnabled(BTN_CUT_BEGIN, backup);
    SetButtonEnabled(BTN_CUT_END, backup);
    PlaybackTimeSlider* slider = TimeSlider();
    SetButtonEnabled(BTN_DOWNLOAD, backup && slider && slider->hasBackupRgn());
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    // Stepping one picture is offered only where one window is in play.
    int withPicture = 0;
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator windows(ctrl);
    // Counting stops at two, because only the difference between exactly one and several matters.
    while (windows.HasNext() && withPicture < 2) {
        windows.GetNext();
        if (windows.IsHasImage())
            ++withPicture;
    }
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    // This step can only take the button away, never enable it. In a layout of four with two
    // pictures and no maximised window it is disabled even if next is true; with one picture the
    // caller's choice stands.
    if (!(grid->GetRegionCellCount() == 1 || withPicture == 1 || grid->IsRegionCellMaxMode()))
        SetButtonEnabled(BTN_NEXT_FRAME, false);
}

// ---- tool bar ----

tuint64 DevSynPBVideoDisplay::CommonTime(int fallback) const
{
    // The day comes from the fallback window's row, the time of day from the first window with a
    // picture, or from the fallback row if none has one. With window 0 at second 36000 and
    // fallback 2, the result is 10:00:00 on the day of row 2. Without a time scale it is today's
    // midnight.
    PlaybackTimeSlider* slider = TimeSlider();
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int first = ctrl ? ctrl->FirstWindowWithImage() : -1;
    const int row = first >= 0 ? first : fallback;
    const QDate date = slider ? slider->GetEventDate(fallback) : QDate::currentDate();
    const int cursor = slider ? slider->GetChannelCurTime(row) : 0;
    return static_cast<tuint64>(QDateTime(date, QTime(0, 0, 0)).toSecsSinceEpoch() + cursor);
}

void DevSynPBVideoDisplay::slot_clicked(ToolbarButton* button)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || !button)
        return;
    const int id = button->id();
    const int selected = SelectedWindow();
    // The range test relies on the layout ids being consecutive.
    if (id >= BTN_LAYOUT_1 && id <= BTN_LAYOUT_25) {
        ctrl->SetDivideMode(button->value());
        return;
    }
    switch (id) {
    case BTN_CLOSE_ALL:
        ctrl->CloseAllStream();
        UpdatePlayControlBtnState(false, false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case BTN_PLAY: {
        CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator window(ctrl, selected);
        // No selected window gives an iterator without a next element, and the click does nothing.
        if (!window.HasNext())
            break;
        window.GetNext();
        // A window with a picture resumes the whole group. One that is attached but has no picture
        // is started at the common time, so that it joins the others where they are.
        if (window.IsHasImage()) {
            ctrl->SynPlay();
            break;
        }
        if (window.IsAttached())
            ctrl->Play(CommonTime(selected), selected);
        break;
    }
    case BTN_PAUSE:
        ctrl->SynPause();
        break;
    case BTN_STOP:
        ctrl->Stop();
        if (selected >= 0)
            m_pTXBar->hide();
        break;
    case BTN_NEXT_FRAME:
        ctrl->SynOneByOneForward();
        break;
    case BTN_CUT_BEGIN:
        if (PlaybackTimeSlider* slider = TimeSlider())
            slider->slot_SetBackupBeginTime();
        break;
    case BTN_CUT_END:
        if (PlaybackTimeSlider* slider = TimeSlider()) {
            slider->slot_SetBackupEndTime();
            // The end mark may complete a range or leave none, so the download button is set from
            // the time scale again.
            SetButtonEnabled(BTN_DOWNLOAD, slider->hasBackupRgn());
        }
        break;
    case BTN_DOWNLOAD:
        Download();
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::Download()
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    PlaybackTimeSlider* slider = TimeSlider();
    if (!ctrl || !slider)
        return;
    QString folder;
    // Cancelling the folder choice ends the download before the marks on the time scale are
    // touched.
    if (!PBPathShowAndModify::AskFolder(this, folder))
        return;
    slider->slot_SetBackupEndTime();
    unsigned long long begin = 0;
    unsigned long long end = 0;
    slider->getBackupTime(begin, end);
    const int selected = SelectedWindow();
    const tuint32 channel = ctrl->GetChannelIDByIndex(selected);
    if (!IsChannelNode(channel))
        return;
    tuint32 device = 0;
    {
        // The node was found by IsChannelNode just above, which this dereference depends on. The
        // braces end the iterator's life before a message box or the download starts.
        COneNodeIterator nodes(channel);
        device = nodes.GetNode()->GetDevID();
    }
    // A channel that cannot stream to a file is refused here, with the channel and its device both
    // named in the message.
    if (!CNodeInfoHelper(channel).SupportStreamToFile()) {
        Vyre_MessageBox::Warning(
            Text("IDCS_CHANNEL_NOTSUPPORT_BACKUP").arg(CAreaHelper::NodeFullName(channel), CAreaHelper::NodeFullName(device)), nullptr);
        return;
    }
    // The mask is the one kept for this window, so the download covers the record types chosen for
    // it and not the boxes' present state.
    CSingleton<PBBackupByTime>::GetInstance()->StartDownload(
        folder, channel, begin, end, -1, static_cast<tuint32>(GetEventMask(selected)),
        kDownloadSource);
}

void DevSynPBVideoDisplay::slot_SpeedChange(int speed)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    // Changes are ignored while the slider is disabled, so a speed reaches the players only in a
    // state that enabled it.
    if (!ctrl || !m_pSpeedSlider->isEnabled())
        return;
    CPlayerManager* players = CPlayerManager::GetInstance();
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator windows(ctrl);
    while (windows.HasNext()) {
        windows.GetNext();
        int port = -1;
        unsigned int stream = 0;
        if (!windows.IsHasImage() || !windows.GetPortID(port) || !windows.GetStreamID(stream))
            continue;
        // A port that belongs to a synchronised group is replaced by the group's port, so the
        // speed applies to the group. If play port 7 is in group 2, 2 is passed; if the lookup
        // answers -1, 7 is passed.
        const int group = players->GetSynPortByPlayPort(port);
        ctrl->PlayToSpecialSpeed(group >= 0 ? group : port, stream, speed);
    }
}

// ---- events ----

void DevSynPBVideoDisplay::Update(event_notify_param event, CObservable<event_notify_param>*)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    // The parameters change their meaning with the event: ullParam4 is the window for 513 and 515,
    // but for 776 the window is in ullParam2.
    switch (event.dwEvent) {
    case 513:
        // The casts keep the low 32 bits and read them as signed, so a negative speed survives the
        // 64-bit parameter: 0xFFFFFFFE becomes -2.
        if (ctrl && static_cast<int>(event.ullParam4) == SelectedWindow())
            m_pSpeedSlider->SetCurPos(m_pSpeedSlider->GetPosBySpeed(
                static_cast<tint32>(static_cast<tuint32>(event.ullParam1))));
        return;
    case 515:
        // State events are taken only for ports that this controller holds; the others belong to
        // some other player.
        if (ctrl && ctrl->IsExistPlayPort(static_cast<int>(event.ullParam3)))
            ApplyStateEvent(static_cast<tuint32>(event.ullParam1), static_cast<int>(event.ullParam4));
        return;
    case 776:
        // Other messages under event 776 are dropped; only the end of a stream matters here.
        if (static_cast<tuint32>(event.ullParam1) != SYNC_PLAYER_END)
            return;
        // An end with a reason (the connection lost) is no end of the recording.
        if (static_cast<tuint32>(event.ullParam3) != 0)
            StreamLost(static_cast<int>(event.ullParam2), static_cast<tuint32>(event.ullParam3));
        else
            emit sig_ThreadUpdateUI(776, static_cast<int>(event.ullParam2));
        return;
    case 4096:
        // A negative window number means that no window has sound, and there is nothing to close.
        if (ctrl && ctrl->GetAudioWindow() >= 0)
            ctrl->CloseAudio(ctrl->GetAudioWindow());
        return;
    default:
        qDebug() << ">>>>>>DevSynPBVideoDisplay::Update<<<<<<" << event.dwEvent << " none handle.";
        return;
    }
}

// Update calls this only after it has found the controller, which the playing and paused cases use
// without a test of their own.
void DevSynPBVideoDisplay::ApplyStateEvent(tuint32 state, int window)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    switch (state) {
    case CSinglePlay::PLAY_STATE_STOPPED:
        UpdatePlayControlBtnState(false, false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case CSinglePlay::PLAY_STATE_PLAYING:
        if (window != SelectedWindow())
            break;
        // The single-picture step is off during play and becomes available in the paused state.
        UpdatePlayControlBtnState(false, true, true, false, true);
        UpdatePlaySpeedSliderState(true, ctrl->GetSynSpeed());
        break;
    case CSinglePlay::PLAY_STATE_PAUSED:
        if (window != SelectedWindow())
            break;
        // A window that waits for the others is paused by the synchronisation, not by the
        // operator. Neither play nor pause is offered then, but it can still be stopped or have
        // its backup marks set.
        if (ctrl->IsSynWait(window)) {
            UpdatePlayControlBtnState(false, false, true, false, true);
            UpdatePlaySpeedSliderState(false, ctrl->GetSynSpeed());
        } else {
            // Play goes on at the window's speed: the slider keeps showing it.
            UpdatePlayControlBtnState(true, false, true, true, true);
            UpdatePlaySpeedSliderState(false, WindowSpeed(window));
        }
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::slot_ThreadUpdateUI(tuint32 code, int index)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    // The end is reported to the controller before the selection is tested. In the opposite order,
    // a recording that ends in an unselected window would go unnoticed.
    if (code == 776)
        ctrl->NotifyStreamNormalEnd(index);
    if (index != SelectedWindow())
        return;
    switch (code) {
    // These three codes leave only the stop button enabled, as there is no picture to pause, step
    // or cut.
    case 776:
    case 773:
    case CDevSynPlaybackViewWnd::NO_RECORD_DATA:
        UpdatePlayControlBtnState(false, false, true, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    // After a lost stream play is offered as well, so the operator can start it again.
    case STREAM_LOST:
        UpdatePlayControlBtnState(true, false, true, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case 774:
        UpdatePlayControlBtnState(false, false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        // The information bar goes too, since the selected window no longer has a stream to act
        // on.
        m_pTXBar->hide();
        break;
    case 786:
        // The answer decides between the two halves of the bar: an opened stream offers pause and
        // a live speed slider, any other offers play with the slider disabled.
        if (ctrl->IsSuccessOpenInStream(index))
            UpdatePlayControlBtnState(false, true, true, false, true);
        else
            UpdatePlayControlBtnState(true, false, true, false, true);
        UpdatePlaySpeedSliderState(ctrl->IsSuccessOpenInStream(index), ctrl->GetSynSpeed());
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex)
{
    // Runs in the pane's thread thanks to the queued connection. The stream id travels with the
    // frame index, so the shared stream controller can find the stream without the pane.
    CAppDevSynPlaybackStreamCtrl::GetInstance()->RefreshPlay(streamID, static_cast<tuint32>(frameIndex));
}

// ---- the controller ----

tuint32 DevSynPBVideoDisplay::AddSnapObserver(int window)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    // 0 stands for no registration when there is no controller.
    return ctrl ? ctrl->AddSnapObserver(window, this) : 0;
}

void DevSynPBVideoDisplay::DelSnapObserver(int window)
{
    if (CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->DelSnapObserver(window, this);
}

// ---- mouse ----

QPoint DevSynPBVideoDisplay::MousePosition(QMouseEvent*) const
{
    // The event is ignored because its position is relative to the widget that received it, which
    // may be a child. The global cursor position is mapped to the pane instead.
    return mapFromGlobal(QCursor::pos());
}

void DevSynPBVideoDisplay::leaveEvent(QEvent* event)
{
    PlaybackPaneBase::leaveEvent(event);
    // A leave event alone does not hide the bar: while the pointer is still over one of the video
    // windows, it stays.
    if (WindowAt(mapFromGlobal(QCursor::pos())) < 0)
        m_pTXBar->hide();
}
