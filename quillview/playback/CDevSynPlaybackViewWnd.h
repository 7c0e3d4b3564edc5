// The window object of a device-synchronised playback view: as the playback view's window,
// with the synchronised controller and stream controller, five play-control flags and no backup
// buttons, and a queued sig_ThreadUpdateUI for the video pane.
#pragma once

#include "shell/CViewUIManagerBase.h"
#include "live/CDecodeFrameData.h"

class CDevSynPlaybackOPCtrl;
class DevSynPBVideoDisplay;
class PlaybackTimeSlider;

class CDevSynPlaybackViewWnd : public CViewUIManagerBase, public CSyncObserver<CDecodeFrameData*>
{
    Q_OBJECT
public:
    enum : unsigned int
    {
        ELEMENT_TOP = 0xE001,
        ELEMENT_PAGE = 0xE002,
        ELEMENT_RESOURCE = 0xE003,
        ELEMENT_VIDEO = 0xE004,
        ELEMENT_TIME_SLIDER = 0xE005,
        ELEMENT_DISPLAY_FRAME = 0xE006,
    };
    // A device SDK error code: no record data.
    static const tuint32 NO_RECORD_DATA = 0x2000001E;

    explicit CDevSynPlaybackViewWnd(unsigned int viewID);
    ~CDevSynPlaybackViewWnd() override { DetachFromAll(); }

    bool RegisterNotify() override;
    void UnRegisterNotify() override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;

signals:
    void sig_StringMsg(QString);
    // The event code and the record of its four parameters (CPlaybackViewEvents).
    void sig_RequestResult(tuint32, QByteArray);
    // The cell and its frame-time record (CPlaybackViewEvents).
    void sig_UpdateTimeByFrame(int, QByteArray);
    void sig_NoSearchEventData(int);
    void sig_NotifyDeviceEventDataReach(tuint32, tuint32);
    void sig_ThreadUpdateUI(tuint32, int);

private:
    void HandleEvent(const MV_INTERACTION_DEF::event_notify_param& event);
    void ShowCellState(int cell);
    void HandSetPlayPos(tuint64 requested, int cell);
    CDevSynPlaybackOPCtrl* Controller() const;
    PlaybackTimeSlider* TimeSlider() const;
    DevSynPBVideoDisplay* Video() const;
};
