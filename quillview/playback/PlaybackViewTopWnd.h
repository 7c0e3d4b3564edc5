// Placeholder until the playback subsystem lands: the main page of a playback view, with its
// time scale and video pane. The slots take the view window's queued signals, whose
// arguments are values.
#pragma once

#include "PlaybackTimeSlider.h"
#include "PlaybackVideo.h"
#include "funcpage/CFuncPageViewLayerWidget.h"

#include "BaseTypes.h"

#include <QByteArray>
#include <QString>

class PlaybackViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    PlaybackViewTopWnd(QWidget* parent, unsigned int viewId)
        : CFuncPageViewLayerWidget(parent), m_dwViewID(viewId),
          m_pTimeSlider(new PlaybackTimeSlider(this)), m_pVideo(new PlaybackVideo(this))
    {
    }

    PlaybackTimeSlider* GetTimeSlider() const { return m_pTimeSlider; }
    PlaybackVideo* GetVideo() const { return m_pVideo; }

public slots:
    void slot_SynTimerTimeout() {}
    void slot_PlayBackErrorMsg(tuint32) {}
    void slot_NoSearchEventData(int) {}
    void slot_StringMsg(QString) {}
    void slot_ProcessRequestResult(tuint32, QByteArray) {}
    void slot_UpdateTimeByFrame(int, QByteArray) {}
    void slot_NotifyDeviceEventDataReach(tuint32, tuint32) {}

private:
    unsigned int m_dwViewID;
    PlaybackTimeSlider* m_pTimeSlider;
    PlaybackVideo* m_pVideo;
};
