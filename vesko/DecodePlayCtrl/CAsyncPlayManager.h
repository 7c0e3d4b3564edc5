// The controllers that play on their own (realtime, file and audio ports). Its lock is held
// for a whole tick, so a controller is never deleted during its tick.
#pragma once

#include "CLock.h"

#include <set>

class CAudioOutput;
class CPlayCtrlBase;
class CVideoOutput;

class CAsyncPlayManager
{
public:
    // The controller of the mode (1 realtime, 2 file, 3 audio); null for any other.
    static CPlayCtrlBase* CreatePlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port,
                                         unsigned mode);

    bool AddPlayCtrl(CPlayCtrlBase* ctrl);
    // True when it was a member; waits for a running tick.
    bool DelPlayCtrl(CPlayCtrlBase* ctrl);
    // Forgets every member without deleting it.
    void ClearAllPlayCtrl();
    void OnTimer(unsigned id, unsigned period);
    // One tick of every member after count periods: the periods missed before it are told
    // first (OnMissedTicks).
    void OnTicks(unsigned id, unsigned period, unsigned count);

private:
    CLock m_lock;
    std::set<CPlayCtrlBase*> m_ctrls;
};
