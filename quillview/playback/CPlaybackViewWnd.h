// The window object of a playback view. It listens to the view's display grid, the playback
// stream controller and the time scale, keeps the video pane's buttons and the time scale in
// step, and relays what the page must handle as queued signals. Their arguments are values
// (texts, and records as bytes), so nothing is left to free when the page is gone before a
// call runs. Its frame face turns every decoded picture of the view's players into a
// frame-time record for the page.
//
// Threads: the grid and the time scale send on the GUI thread; the stream controller and the
// decoders may send on their own threads. Events that touch widgets are handled on the GUI
// thread (data behind their addresses copied first); the others only emit queued signals.
#pragma once

#include "shell/CViewUIManagerBase.h"
#include "live/CDecodeFrameData.h"

class CCompatiblePlaybackOPCtrl;
class PlaybackTimeSlider;
class PlaybackVideo;

class CPlaybackViewWnd : public CViewUIManagerBase, public CSyncObserver<CDecodeFrameData*>
{
    Q_OBJECT
public:
    enum : unsigned int
    {
        ELEMENT_TOP = 0x2001,
        ELEMENT_PAGE = 0x2002,
        ELEMENT_CONTROL_BAR = 0x2003,
        ELEMENT_VIDEO = 0x2004,
        ELEMENT_TIME_SLIDER = 0x2005,
        ELEMENT_DISPLAY_FRAME = 0x2006,
    };

    explicit CPlaybackViewWnd(unsigned int viewID);
    ~CPlaybackViewWnd() override { DetachFromAll(); }

    bool RegisterNotify() override;
    void UnRegisterNotify() override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;

signals:
    void sig_SynTimerTimeout();
    void sig_PlayBackErrorMsg(tuint32);
    void sig_NoSearchEventData(int);
    void sig_StringMsg(QString);
    // The event code and the record of its four parameters (CPlaybackViewEvents).
    void sig_ProcessRequestResult(tuint32, QByteArray);
    // The cell and its frame-time record (CPlaybackViewEvents).
    void sig_UpdateTimeByFrame(int, QByteArray);
    void sig_NotifyDeviceEventDataReach(tuint32, tuint32);

private:
    void HandleEvent(const MV_INTERACTION_DEF::event_notify_param& event);
    void ShowCellState(int cell);
    void HandSetPlayPos(tuint64 requested, int cell);
    CCompatiblePlaybackOPCtrl* Controller() const;
    PlaybackTimeSlider* TimeSlider() const;
    PlaybackVideo* Video() const;
};
