// The page of a playback view: the control bar on the left; on the right the video pane in its
// frame above the time scale. It runs the one-second check of synchronous playback, shows what
// the playback stream controller reports through the view window, puts failure texts over the
// windows concerned and moves the time scale with the decoded frames.
//
// The slots take the view window's queued signals, whose arguments are values.
// User-interface thread only.
#pragma once

#include "funcpage/CFuncPageViewLayerWidget.h"

#include "BaseTypes.h"

#include <QByteArray>
#include <QString>

class CCompatiblePlaybackOPCtrl;
class CViewElement;
class PlaybackControlBar;
class PlaybackTimeSlider;
class PlaybackVideo;
class QluSplitter;
class QTimer;
class Vyre_VideoBorderUI;

class PlaybackViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    PlaybackViewTopWnd(QWidget* parent, unsigned int viewId);
    ~PlaybackViewTopWnd() override;

    PlaybackTimeSlider* GetTimeSlider() const { return m_pTimeSlider; }
    PlaybackVideo* GetVideo() const { return m_pVideo; }
    PlaybackControlBar* GetControlBar() const { return m_pControlBar; }
    CViewElement* GetViewElement() const;
    void SwitchSynPlayback(bool on);
    bool IsSynTimerRunning() const;
    // A page outside a view (a tool or a test) is given its controller.
    void SetViewOPCtrl(CCompatiblePlaybackOPCtrl* ctrl);

public slots:
    void slot_SynTimerTimeout();
    void slot_PlayBackErrorMsg(tuint32 errorCode);
    void slot_NoSearchEventData(int regionCellIndex);
    void slot_StringMsg(const QString& text);
    void slot_ProcessRequestResult(tuint32 code, const QByteArray& record);
    void slot_UpdateTimeByFrame(int index, const QByteArray& record);
    void slot_NotifyDeviceEventDataReach(tuint32 stream, tuint32 channel);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CCompatiblePlaybackOPCtrl* Controller() const;
    bool IsFullScreen() const;
    // The state text over a window's picture; nothing without a player there.
    void SetWindowText(int window, const QString& text);
    // A stream of this view opened with its search's answer could not be (reason: the SDK's
    // code, 0 when its start lay after every recording): the window and a notice say why.
    void OpenFailed(tuint32 stream, tuint32 reason);

    Vyre_VideoBorderUI* m_pVideoFrame;
    PlaybackVideo* m_pVideo;
    PlaybackControlBar* m_pControlBar;
    PlaybackTimeSlider* m_pTimeSlider;
    QluSplitter* m_pHSplitter;
    QluSplitter* m_pVSplitter;
    QTimer* m_pTimer;
    unsigned int m_dwViewID;
    CCompatiblePlaybackOPCtrl* m_pOwnCtrl;
};
