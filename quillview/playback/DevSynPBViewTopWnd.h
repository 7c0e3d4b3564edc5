// Placeholder until the playback subsystem lands: the main page of a synchronised playback
// view. The slots take the view window's queued signals, whose arguments are values.
#pragma once

#include "DevSynPBVideoDisplay.h"
#include "PlaybackTimeSlider.h"
#include "funcpage/CFuncPageViewLayerWidget.h"

#include "BaseTypes.h"

#include <QByteArray>
#include <QString>

class DevSynPBViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    DevSynPBViewTopWnd(QWidget* parent, unsigned int viewId)
        : CFuncPageViewLayerWidget(parent), m_dwViewID(viewId),
          m_pTimeSlider(new PlaybackTimeSlider(this)), m_pVideo(new DevSynPBVideoDisplay(this))
    {
    }

    PlaybackTimeSlider* GetTimeSlider() const { return m_pTimeSlider; }
    DevSynPBVideoDisplay* GetVideo() const { return m_pVideo; }

public slots:
    void slot_StringMsg(QString) {}
    void slot_RequestResult(tuint32, QByteArray) {}
    void slot_UpdateTimeByFrame(int, QByteArray) {}
    void slot_NoSearchEventData(int) {}
    void slot_NotifyDeviceEventDataReach(tuint32, tuint32) {}

private:
    unsigned int m_dwViewID;
    PlaybackTimeSlider* m_pTimeSlider;
    DevSynPBVideoDisplay* m_pVideo;
};
