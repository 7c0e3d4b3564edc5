/*
 * Passes playback events and decoded frames on to the page as Qt signals, and keeps the time
 * slider and the play controls in step with the selected window. RegisterNotify subscribes this
 * object to its sources, and UnRegisterNotify undoes that. Frames take one Update overload; events
 * take the other, which emits signals for some codes at once and hands the rest to HandleEvent
 * through OnGuiThread. No playback state is kept here: controller, slider and video pane are
 * looked up again on each use.
 */
#include "CDevSynPlaybackViewWnd.h"

#include "shell/CMonitorViewManager.h"
#include "CPlaybackViewEvents.h"
#include "shell/CViewElement.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "CAppDevSynPlaybackStreamCtrl.h"
#include "CDevSynPlaybackOPCtrl.h"
#include "DevSynPBVideoDisplay.h"
#include "PlaybackTimeSlider.h"

#include "Lexa.h"
#include "QvAssert.h"

#include <QDebug>
#include <QMetaMethod>
#include <QThread>

using MV_INTERACTION_DEF::event_notify_param;

CDevSynPlaybackViewWnd::CDevSynPlaybackViewWnd(unsigned int viewID) : CViewUIManagerBase(viewID) {}

CDevSynPlaybackOPCtrl* CDevSynPlaybackViewWnd::Controller() const { return ControllerOf<CDevSynPlaybackOPCtrl>(); }

PlaybackTimeSlider* CDevSynPlaybackViewWnd::TimeSlider() const
{
    // Null when the view has no such element or it is of another class.
    return qobject_cast<PlaybackTimeSlider*>(GetViewWndElement(ELEMENT_TIME_SLIDER));
}

DevSynPBVideoDisplay* CDevSynPlaybackViewWnd::Video() const
{
    return qobject_cast<DevSynPBVideoDisplay*>(GetViewWndElement(ELEMENT_VIDEO));
}

bool CDevSynPlaybackViewWnd::RegisterNotify()
{
    // With the view gone from the manager this returns true without subscribing, so true does not
    // prove that observers are attached.
    if (!CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID))
        return true;
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    QV_ASSERT(ctrl);
    if (!ctrl)
        return false;
    ctrl->GetVideoDisplayWndManager()->AddObserver(this);
    CAppDevSynPlaybackStreamCtrl::GetInstance()->AddObserver(this);
    // The slider is optional: without one, registration still goes on and succeeds.
    if (PlaybackTimeSlider* slider = TimeSlider())
        slider->AddObserver(this);
    ctrl->AddObserver(this);
    // A second registration with the same controller: AddObserver brings its events, this one
    // brings decoded frames to the other Update overload.
    ctrl->AttachObserver(this);
    return true;
}

void CDevSynPlaybackViewWnd::UnRegisterNotify()
{
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    ctrl->GetVideoDisplayWndManager()->DeleteObserver(this);
    CAppDevSynPlaybackStreamCtrl::GetInstance()->DeleteObserver(this);
    if (PlaybackTimeSlider* slider = TimeSlider())
        slider->DeleteObserver(this);
    ctrl->DeleteObserver(this);
    ctrl->DetachObserver(this);
}

void CDevSynPlaybackViewWnd::Update(CDecodeFrameData* frame,
                                    CSyncObservable<CDecodeFrameData*>* source)
{
    // Tested first so that no record is built for a frame when nobody listens.
    if (!isSignalConnected(
            QMetaMethod::fromSignal(&CDevSynPlaybackViewWnd::sig_UpdateTimeByFrame)))
        return;
    if (!CMonitorViewManager::GetInstance()->IsViewExist(m_dwViewID))
        return;
    int cell = -1;
    // An empty record means the frame has nothing to report, and it is dropped.
    const QByteArray record = CPlaybackViewEvents::MakeFrameTimeRecord(frame, source, cell);
    if (!record.isEmpty())
        emit sig_UpdateTimeByFrame(cell, record);
}

void CDevSynPlaybackViewWnd::Update(event_notify_param event, CObservable<event_notify_param>*)
{
    // The codes that return inside this switch never reach HandleEvent.
    switch (event.dwEvent) {
    case 772:
    case 773:
        if (isSignalConnected(QMetaMethod::fromSignal(&CDevSynPlaybackViewWnd::sig_RequestResult)))
            emit sig_RequestResult(event.dwEvent, CPlaybackViewEvents::MakeRequestRecord(event));
        return;
    case 774:
        emit sig_ThreadUpdateUI(774, CPlaybackViewEvents::Signed32(event.ullParam1));
        return;
    case 788:
        emit sig_NotifyDeviceEventDataReach(static_cast<tuint32>(event.ullParam1),
                                            static_cast<tuint32>(event.ullParam2));
        return;
    case 786:
        // The slider goes in as a lookup, not a pointer, so it is fetched when the helper asks for
        // it.
        if (CPlaybackViewEvents::ShowEventListOnGui(this, event, [this] { return TimeSlider(); }))
            emit sig_ThreadUpdateUI(786, CPlaybackViewEvents::Signed32(event.ullParam1));
        return;
    default:
        break;
    }
    OnGuiThread(event, [this](const event_notify_param& e) { HandleEvent(e); });
}

void CDevSynPlaybackViewWnd::HandleEvent(const event_notify_param& event)
{
    PlaybackTimeSlider* slider = TimeSlider();
    DevSynPBVideoDisplay* video = Video();
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    // Codes the shared handler accepts end here; the switch below sees what it leaves.
    if (CPlaybackViewEvents::HandleCommon<CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator>(event, slider, video,
                                                                                          ctrl))
        return;
    const int param2 = CPlaybackViewEvents::Signed32(event.ullParam2);
    switch (event.dwEvent) {
    // The window is in the second parameter here, while 774 and 787 carry it in the first.
    case 260:
        ShowCellState(param2);
        break;
    case 787: {
        if (slider)
            slider->clearChannelEvent();
        if (isSignalConnected(QMetaMethod::fromSignal(&CDevSynPlaybackViewWnd::sig_StringMsg)))
            emit sig_StringMsg(LANGUAGE_SRC_GetResourceString("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
        const int cell = CPlaybackViewEvents::Signed32(event.ullParam1);
        // -1 stands for no particular window: the slider is still cleared and the message sent,
        // but no window is marked.
        if (cell != -1) {
            emit sig_NoSearchEventData(cell);
            emit sig_ThreadUpdateUI(NO_RECORD_DATA, cell);
        }
        break;
    }
    case 2818:
        HandSetPlayPos(event.ullParam1, param2);
        break;
    default:
        qDebug() << ">>>>>>CDevSynPlaybackViewWnd::Update<<<<<<" << event.dwEvent
                 << " none handle.";
        break;
    }
}

void CDevSynPlaybackViewWnd::ShowCellState(int cell)
{
    PlaybackTimeSlider* slider = TimeSlider();
    DevSynPBVideoDisplay* video = Video();
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    // Done before the check for video and controller, so the slider follows the selection even
    // without them.
    if (slider) {
        slider->SelectChannel(cell);
        slider->AdjustChannelVisible(cell);
        if (slider->hasChannelEvent(cell))
            slider->AdjustPosTimeVisible(slider->GetChannelCurTime(cell));
    }
    if (!video || !ctrl)
        return;
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator player(ctrl, cell);
    // No record for this window. The iterator's other getters index its copied list, so they must
    // not be called before HasNext and GetNext.
    if (!player.HasNext()) {
        video->UpdatePlayControlBtnState(false, false, false, false, false);
        video->UpdatePlaySpeedSliderState(false, 1);
        return;
    }
    player.GetNext();
    if (ctrl->IsSuccessOpenEvent(cell)) {
        // A search without a player, for example dwEventStreamID 7 with nPort -1: the first button
        // flag is on, but there is no speed to set yet.
        if (player.IsAttached() && !player.IsHasImage()) {
            video->UpdatePlayControlBtnState(true, false, true, false, true);
            video->UpdatePlaySpeedSliderState(false, 1);
            return;
        }
    } else {
        // No return here: a window that has a picture goes on, and the cases below may overwrite
        // these settings.
        video->UpdatePlayControlBtnState(false, false, true, false, false);
        video->UpdatePlaySpeedSliderState(false, 1);
    }
    if (!player.IsHasImage())
        return;
    // Must come before the ended case, which would turn the first button flag off and leave no way
    // to restart.
    if (ctrl->IsStreamLost(cell)) {
        // Play opens the lost stream again.
        video->UpdatePlayControlBtnState(true, false, true, false, false);
        video->UpdatePlaySpeedSliderState(false, 1);
        return;
    }
    if (!ctrl->IsSuccessOpenInStream(cell) || ctrl->IsStreamNormalEnd(cell)) {
        video->UpdatePlayControlBtnState(false, false, true, false, false);
        video->UpdatePlaySpeedSliderState(false, 1);
        return;
    }
    int port = -1;
    if (!player.GetPortID(port))
        return;
    CPlayerManager* players = CPlayerManager::GetInstance();
    switch (players->GetPlayState(port)) {
    case CSinglePlay::PLAY_STATE_PLAYING:
        video->UpdatePlayControlBtnState(false, true, true, false, true);
        video->UpdatePlaySpeedSliderState(true, players->GetPlayRate(port));
        break;
    case CSinglePlay::PLAY_STATE_PAUSED:
        // Pacing also pauses players, so the player state alone cannot tell a held-back window
        // from one the user paused. A held-back window resumes with pacing, so its first and
        // fourth flags stay off, and it shows the common speed.
        if (ctrl->IsSynWait(cell)) {
            video->UpdatePlayControlBtnState(false, false, true, false, true);
            video->UpdatePlaySpeedSliderState(false, ctrl->GetSynSpeed());
        } else {
            video->UpdatePlayControlBtnState(true, false, true, true, true);
            video->UpdatePlaySpeedSliderState(false, players->GetPlayRate(port));
        }
        break;
    // Any other player state leaves the controls as they were.
    default:
        break;
    }
}

void CDevSynPlaybackViewWnd::HandSetPlayPos(tuint64 requested, int cell)
{
    PlaybackTimeSlider* slider = TimeSlider();
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    unsigned int position = 0;
    tuint64 dayStart = 0;
    tuint64 dayEnd = 0;
    if (!ctrl
        || !CPlaybackViewEvents::HandSetPosition(slider, cell, requested, position, dayStart,
                                                 dayEnd))
        return;
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator player(ctrl, cell);
    if (player.HasNext()) {
        player.GetNext();
        if (player.IsAttached()) {
            // The slider offset becomes an absolute time in seconds: day start 1700006400 plus
            // position 3600 gives 1700010000.
            ctrl->ChangeSynPlayTime(dayStart + position);
            ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
        }
    }
    // Built after the time change because an iterator copies the records at construction; an
    // earlier one could hold players and streams that the change has replaced.
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator all(ctrl);
    while (all.HasNext()) {
        all.GetNext();
        int port = -1;
        unsigned int stream = 0;
        // Windows without a picture are skipped; the others are stepped back to speed 1.
        if (all.IsHasImage() && all.GetPortID(port) && all.GetStreamID(stream))
            ctrl->PlayToSpecialSpeed(port, stream, 1);
    }
    // The slider takes the offset within the day, not the absolute time, and moves even if the
    // window had no search attached.
    slider->UpdateCurrentTimeByFrame(cell, position);
    slider->AdjustPosTimeVisible(static_cast<int>(position));
}
