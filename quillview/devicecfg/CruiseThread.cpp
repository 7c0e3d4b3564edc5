/*
 * Runs the preview loop: each round sends the camera to the points in turn and waits after each,
 * until the flag is cleared or the stop event ends a wait.
 */
#include "CruiseThread.h"

#include "CMyEvent.h"

CruiseThread::CruiseThread(unsigned int channelNode, std::vector<_CRUISE_PRESET_POINT_> points,
                           std::atomic<bool>& running, CMyEvent& stopEvent, Driver& driver)
    : m_dwChannelNode(channelNode), m_Points(std::move(points)), m_bRunning(running),
      m_StopEvent(stopEvent), m_Driver(driver)
{
}

void CruiseThread::run()
{
    if (m_Points.empty())
        return;
    bool anyHold = false;
    for (const _CRUISE_PRESET_POINT_& point : m_Points)
        anyHold = anyHold || point.iDwellTime > 0;
    while (m_bRunning) {
        for (const _CRUISE_PRESET_POINT_& point : m_Points) {
            if (!m_bRunning)
                return;
            m_Driver.Go(m_dwChannelNode, point.iSpeed, point.iPresetIndex);
            // Holds of 5 and 0 wait 5000 ms and not at all; holds of 0 and 0 wait 1000 ms each.
            const unsigned int ms =
                anyHold ? static_cast<unsigned int>(qMax(0, point.iDwellTime)) * 1000u : IDLE_PAUSE_MS;
            if (ms > 0 && m_Driver.Wait(m_StopEvent, ms))
                return;
        }
    }
}
