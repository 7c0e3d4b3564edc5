// Placeholder until the live view subsystem lands: the process-wide owner of the players; it
// sends 515 when a player's play state changes.
#pragma once

#include "CSingleton.h"
#include "MvInteractionDef.h"
#include "Observer.h"

class CStreamCtrlAbstractFactroy;

class CPlayerManager : public CObservable<MV_INTERACTION_DEF::event_notify_param>,
                       public CSingleton<CPlayerManager>
{
public:
    enum
    {
        PLAY_STATE_PLAYING = 518,
        PLAY_STATE_PAUSED = 519,
    };

    bool Initial(signed char, CStreamCtrlAbstractFactroy* factory)
    {
        m_pFactory = factory;
        return true;
    }
    void Quit() { m_pFactory = nullptr; }
    unsigned int GetPlayState(int) const { return 0; }
    int GetPlayRate(int) const { return 1; }
    bool ResizeDisplayWndArea(int, int, int) { return true; }

private:
    CStreamCtrlAbstractFactroy* m_pFactory = nullptr;
};
