// The page of a synchronised playback view: the resource panel on the left; on the right the
// synchronised video pane in its frame above the time scale. Its one-second timer asks the
// controller to hold the windows in step; it shows what the synchronised stream controller
// reports through the view window (refused streams as an alert and over the windows
// concerned) and moves the time scale with the decoded frames.
//
// The slots take the view window's queued signals, whose arguments are values.
// User-interface thread only.
#pragma once

#include "funcpage/CFuncPageViewLayerWidget.h"

#include "BaseTypes.h"

#include <QByteArray>
#include <QString>

class CDevSynPlaybackOPCtrl;
class CViewElement;
class DevSynPBResourceCtrl;
class DevSynPBVideoDisplay;
class PlaybackTimeSlider;
class QluSplitter;
class QTimer;
class Vyre_VideoBorderUI;

class DevSynPBViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    DevSynPBViewTopWnd(QWidget* parent, unsigned int viewId);
    ~DevSynPBViewTopWnd() override;

    PlaybackTimeSlider* GetTimeSlider() const { return m_pTimeSlider; }
    DevSynPBVideoDisplay* GetVideo() const { return m_pVideo; }
    DevSynPBResourceCtrl* GetResourceCtrl() const { return m_pResource; }
    // The frame the controller's grid lives in.
    QWidget* DisplayArea() const;
    CViewElement* GetViewElement() const;
    // A page outside a view (a tool or a test) is given its controller.
    void SetViewOPCtrl(CDevSynPlaybackOPCtrl* ctrl);
    bool IsSynTimerRunning() const;

public slots:
    void slot_StringMsg(QString text);
    void slot_RequestResult(tuint32 dwCode, QByteArray record);
    void slot_UpdateTimeByFrame(int nIndex, QByteArray record);
    void slot_NoSearchEventData(int nIndex);
    void slot_NotifyDeviceEventDataReach(tuint32 stream, tuint32 channel);
    void slot_SynTimerReach();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CDevSynPlaybackOPCtrl* Controller() const;
    void SetWindowText(int window, const QString& text);

    unsigned int m_dwViewID;
    QTimer* m_pTimer;
    QluSplitter* m_pHSplitter;
    DevSynPBResourceCtrl* m_pResource;
    QluSplitter* m_pVSplitter;
    Vyre_VideoBorderUI* m_pVideoFrame;
    DevSynPBVideoDisplay* m_pVideo;
    PlaybackTimeSlider* m_pTimeSlider;
    CDevSynPlaybackOPCtrl* m_pOwnCtrl;
};
