/*
 * Routes what the display grid, the stream controller and the time scale report to the video pane,
 * the time scale and the page's signals. An event enters Update on its sender's thread, which
 * relays or drops some codes there and passes the rest to HandleEvent on the GUI thread; that
 * tries the handling shared with synchronised playback before its own cases. Button states are not
 * stored here: ShowCellState works them out anew from the controller and the player. Nothing
 * arrives until RegisterNotify has run, and UnRegisterNotify takes back the same registrations.
 */
#include "CPlaybackViewWnd.h"

#include "shell/CMonitorViewManager.h"
#include "CPlaybackViewEvents.h"
#include "shell/CViewElement.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "CAppPlaybackStreamCtrl.h"
#include "CCompatiblePlaybackOPCtrl.h"
#include "PlaybackTimeSlider.h"
#include "PlaybackVideo.h"

#include "Lexa.h"
#include "QvAssert.h"

#include <QDebug>
#include <QMetaMethod>
#include <QThread>

using MV_INTERACTION_DEF::event_notify_param;

CPlaybackViewWnd::CPlaybackViewWnd(unsigned int viewID) : CViewUIManagerBase(viewID) {}

CCompatiblePlaybackOPCtrl* CPlaybackViewWnd::Controller() const { return ControllerOf<CCompatiblePlaybackOPCtrl>(); }

// The cast gives null when the element is absent or of another type, so callers test the result
// before use.
PlaybackTimeSlider* CPlaybackViewWnd::TimeSlider() const
{
    return qobject_cast<PlaybackTimeSlider*>(GetViewWndElement(ELEMENT_TIME_SLIDER));
}

PlaybackVideo* CPlaybackViewWnd::Video() const
{
    return qobject_cast<PlaybackVideo*>(GetViewWndElement(ELEMENT_VIDEO));
}

// A view without content counts as success with nothing registered; only a missing controller is
// reported as a failure.
bool CPlaybackViewWnd::RegisterNotify()
{
    if (!CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID))
        return true;
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    QV_ASSERT(ctrl);
    if (!ctrl)
        return false;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    grid->AddObserver(this);
    streams->AddObserver(this);
    if (PlaybackTimeSlider* slider = TimeSlider())
        slider->AddObserver(this);
    // The video pane observes the grid and the streams itself, next to this window, so it also
    // gets their events directly.
    if (PlaybackVideo* video = Video()) {
        grid->AddObserver(video);
        streams->AddObserver(video);
    }
    return true;
}

void CPlaybackViewWnd::UnRegisterNotify()
{
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    grid->DeleteObserver(this);
    streams->DeleteObserver(this);
    if (PlaybackTimeSlider* slider = TimeSlider())
        slider->DeleteObserver(this);
    if (PlaybackVideo* video = Video()) {
        grid->DeleteObserver(video);
        streams->DeleteObserver(video);
    }
}

void CPlaybackViewWnd::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source)
{
    // No record is made that no page receives.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CPlaybackViewWnd::sig_UpdateTimeByFrame)))
        return;
    // Decoders may still deliver pictures when the view is already gone; those are dropped before
    // a record is built.
    if (!CMonitorViewManager::GetInstance()->IsViewExist(m_dwViewID))
        return;
    int cell = -1;
    const QByteArray record = CPlaybackViewEvents::MakeFrameTimeRecord(frame, source, cell);
    if (!record.isEmpty())
        emit sig_UpdateTimeByFrame(cell, record);
}

void CPlaybackViewWnd::Update(event_notify_param event, CObservable<event_notify_param>*)
{
    // These cases run on the sender's thread, so they touch no widget: they emit signals, drop the
    // event, or have its data copied for the GUI thread.
    switch (event.dwEvent) {
    case 772:
    case 773:
    case CAppPlaybackStreamCtrl::EVENT_OPEN_FAILED:
        if (isSignalConnected(
                QMetaMethod::fromSignal(&CPlaybackViewWnd::sig_ProcessRequestResult)))
            emit sig_ProcessRequestResult(event.dwEvent, CPlaybackViewEvents::MakeRequestRecord(event));
        return;
    case 778:
    case 779:
        return;
    case 788:
        emit sig_NotifyDeviceEventDataReach(static_cast<tuint32>(event.ullParam1),
                                            static_cast<tuint32>(event.ullParam2));
        return;
    case 786:
        // This cannot wait for the general hand-over below, because the recordings behind the
        // event's address are valid only during this call. The lambda looks the time scale up when
        // the copied list is shown, not now.
        CPlaybackViewEvents::ShowEventListOnGui(this, event, [this] { return TimeSlider(); });
        return;
    default:
        break;
    }
    OnGuiThread(event, [this](const event_notify_param& e) { HandleEvent(e); });
}

void CPlaybackViewWnd::HandleEvent(const event_notify_param& event)
{
    PlaybackTimeSlider* slider = TimeSlider();
    PlaybackVideo* video = Video();
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    // Shared codes end here. Event 260 only has the pane redrawn there and is reported as not
    // handled, so it still reaches its case below.
    if (CPlaybackViewEvents::HandleCommon<CCompatiblePlaybackOPCtrl::CPlaybackIterator>(event, slider, video,
                                                                                        ctrl))
        return;
    const int param2 = CPlaybackViewEvents::Signed32(event.ullParam2);
    switch (event.dwEvent) {
    case 260:
        ShowCellState(param2);
        break;
    case 787: {
        if (slider)
            slider->clearChannelEvent();
        if (isSignalConnected(QMetaMethod::fromSignal(&CPlaybackViewWnd::sig_StringMsg)))
            emit sig_StringMsg(LANGUAGE_SRC_GetResourceString("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
        // The cell travels as an unsigned value: 0xFFFFFFFF reads back as -1, which means no cell.
        // The page is told only for a real cell and a non-zero third parameter.
        const int cell = CPlaybackViewEvents::Signed32(event.ullParam1);
        if (cell != -1 && event.ullParam3 != 0)
            emit sig_NoSearchEventData(cell);
        break;
    }
    case 2818:
        HandSetPlayPos(event.ullParam1, param2);
        break;
    default:
        qDebug() << ">>>>>>CPlaybackViewWnd::Update<<<<<<" << event.dwEvent << " none handle.";
        break;
    }
}

// Brings the time scale and the pane's buttons in line with one cell. The tests run from the most
// basic obstacle (no player, no picture) to the play state, and the first that settles the buttons
// returns, so their order decides which state shows.
void CPlaybackViewWnd::ShowCellState(int cell)
{
    PlaybackTimeSlider* slider = TimeSlider();
    PlaybackVideo* video = Video();
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    if (slider) {
        slider->SelectChannel(cell);
        slider->AdjustChannelVisible(cell);
        // The row's current time is scrolled into view only when the row has recordings.
        if (slider->hasChannelEvent(cell))
            slider->AdjustPosTimeVisible(slider->GetChannelCurTime(cell));
    }
    if (!video || !ctrl)
        return;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator player(ctrl, cell);
    if (!player.HasNext()) {
        video->UpdatePlayControlBtnState(false, false, false, false);
        video->UpdateBackUpBtnState(false, false, false);
        video->UpdatePlaySpeedSliderState(false, 1);
        return;
    }
    player.GetNext();
    // Opened and attached but still without a picture: play is offered, while the speed slider
    // stays disabled at 1.
    if (ctrl->IsSuccessOpenEvent(cell)) {
        if (player.IsAttached() && !player.IsHasImage()) {
            video->UpdatePlayControlBtnState(true, false, true, false);
            video->UpdatePlaySpeedSliderState(false, 1);
            video->UpdateBackUpBtnState(true, true, false);
            return;
        }
    } else {
        // There is no return here: if the player still has a picture, the checks below may
        // overwrite these states.
        video->UpdatePlayControlBtnState(false, false, true, false);
        video->UpdateBackUpBtnState(false, false, false);
    }
    if (!player.IsHasImage())
        return;
    // Tested before the check for an opened stream, which would switch play off and leave no way
    // to reopen a lost one.
    if (ctrl->IsStreamLost(cell)) {
        // Play opens the lost stream again.
        video->UpdatePlayControlBtnState(true, false, true, false);
        video->UpdatePlaySpeedSliderState(false, 1);
        video->UpdateBackUpBtnState(true, true, false);
        return;
    }
    if (!ctrl->IsSuccessOpenInStream(cell)) {
        video->UpdatePlayControlBtnState(false, false, true, false);
        video->UpdateBackUpBtnState(false, false, false);
        return;
    }
    // A stream that ran to its end is settled here, before the player's own play state is asked.
    if (ctrl->IsStreamNormalEnd(cell)) {
        video->UpdatePlayControlBtnState(false, false, true, false);
        video->UpdatePlaySpeedSliderState(false, 1);
        video->UpdateBackUpBtnState(true, true, false);
        return;
    }
    int port = -1;
    if (!player.GetPortID(port))
        return;
    CPlayerManager* players = CPlayerManager::GetInstance();
    switch (players->GetPlayState(port)) {
    case CSinglePlay::PLAY_STATE_PLAYING:
        video->UpdatePlayControlBtnState(false, true, true, false);
        video->UpdatePlaySpeedSliderState(true, players->GetPlayRate(port));
        video->UpdateBackUpBtnState(true, true, false);
        break;
    case CSinglePlay::PLAY_STATE_PAUSED:
        // A player paused only because it waits for the others in synchronised play gets no play
        // button, and the slider shows the common speed instead of its own rate.
        if (ctrl->IsSynWait(cell)) {
            video->UpdatePlayControlBtnState(false, false, true, false);
            video->UpdatePlaySpeedSliderState(false, ctrl->GetSynSpeed());
        } else {
            video->UpdatePlayControlBtnState(true, false, true, true);
            video->UpdatePlaySpeedSliderState(false, players->GetPlayRate(port));
        }
        video->UpdateBackUpBtnState(true, true, false);
        break;
    default:
        break;
    }
}

// Moves playback to a time picked on the time scale. The position counts seconds from the start of
// the row's day: 3600 gives dayStart + 3600, which is 01:00:00. A row without recordings ends the
// call before anything changes.
void CPlaybackViewWnd::HandSetPlayPos(tuint64 requested, int cell)
{
    PlaybackTimeSlider* slider = TimeSlider();
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    unsigned int position = 0;
    tuint64 dayStart = 0;
    tuint64 dayEnd = 0;
    if (!ctrl
        || !CPlaybackViewEvents::HandSetPosition(slider, cell, requested, position, dayStart,
                                                 dayEnd))
        return;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator player(ctrl, cell);
    if (player.HasNext()) {
        player.GetNext();
        if (player.IsAttached()) {
            // Synchronised play moves the common time for all its players. Otherwise just this
            // cell's stream is reopened, from the new position to the end of the day with the same
            // channel and event mask, and only if it already shows a picture.
            if (ctrl->IsSynPlay()) {
                ctrl->ChangeSynPlayTime(dayStart + position);
            } else if (player.IsHasImage()) {
                unsigned int channel = 0;
                unsigned int eventMask = 0;
                player.GetChannelID(channel);
                player.GetEventMask(eventMask);
                ctrl->OpenRepeatStream(channel, dayStart + position, dayEnd, cell, eventMask);
            }
            ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
        }
    }
    // Without a cell the iterator walks the controller's players; those with a picture go back to
    // speed 1, whichever cell was moved.
    CCompatiblePlaybackOPCtrl::CPlaybackIterator all(ctrl);
    while (all.HasNext()) {
        all.GetNext();
        if (all.IsHasImage())
            ctrl->PlayToSpecialSpeed(all.GetIndex(), 1);
    }
    // The time scale takes the new position even when the cell has no player to move.
    slider->UpdateCurrentTimeByFrame(cell, position);
    slider->AdjustPosTimeVisible(static_cast<int>(position));
}
