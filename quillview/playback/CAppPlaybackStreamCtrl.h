// Placeholder until the playback subsystem lands: the playback stream controller; its observers
// receive 772 to 788.
#pragma once

#include "CSingleton.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

class CAppPlaybackStreamCtrl : public CObservable<MV_INTERACTION_DEF::event_notify_param>,
                               public CSingleton<CAppPlaybackStreamCtrl>
{
public:
    bool Ready() { return true; }
    void UnReady() {}
};
