// The thread that previews a PTZ cruise: it drives the camera from point to point itself,
// going to each point's preset and staying there for the point's hold time, round and round
// until the running flag is cleared. Setting the stop event ends a hold at once.
//
// The thread works on its own copy of the points and of the channel, so the page may change or
// delete its cruises while a preview runs; the flag and the event belong to the page, which
// stops and joins the thread before it rebuilds its list or goes away.
#pragma once

#include "live/MonitorSpotPTZSelectPresetDlg.h"

#include <QThread>

#include <atomic>
#include <vector>

class CMyEvent;

class CruiseThread : public QThread
{
public:
    // What a preview does to the world: moves the camera and waits.
    class Driver
    {
    public:
        virtual ~Driver() = default;
        virtual void Go(unsigned int channelNode, int speed, int preset) = 0;
        // Waits up to ms on the stop event; true when the event ended the wait.
        virtual bool Wait(CMyEvent& stopEvent, unsigned int ms) = 0;
    };
    // The pause after each point of a cruise whose hold times are all 0, so that such a
    // cruise does not flood the device with commands.
    static const unsigned int IDLE_PAUSE_MS = 1000;

    CruiseThread(unsigned int channelNode, std::vector<_CRUISE_PRESET_POINT_> points,
                 std::atomic<bool>& running, CMyEvent& stopEvent, Driver& driver);

protected:
    void run() override;

private:
    const unsigned int m_dwChannelNode;
    const std::vector<_CRUISE_PRESET_POINT_> m_Points;
    std::atomic<bool>& m_bRunning;
    CMyEvent& m_StopEvent;
    Driver& m_Driver;
};
