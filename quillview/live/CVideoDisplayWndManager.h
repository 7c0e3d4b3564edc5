// Placeholder until the live view subsystem lands: the display grid of a live, alarm or playback
// controller; it sends 257 to 261 to its observers.
#pragma once

#include "live/MV_INTERACTION_DEF.h"
#include "Observer.h"

class CVideoDisplayWndManager : public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    int GetRegionCellCount() const { return m_nCellCount; }
    void SetCurSel(int cell)
    {
        m_nCurSel = cell;
        const MV_INTERACTION_DEF::event_notify_param event = {260, nullptr, 0,
                                                              static_cast<tuint64>(cell), 0, 0};
        NotifyObserver(event);
    }
    int GetCurSel() const { return m_nCurSel; }

private:
    int m_nCellCount = 4;
    int m_nCurSel = 0;
};
