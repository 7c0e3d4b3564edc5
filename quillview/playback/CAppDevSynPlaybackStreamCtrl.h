// Placeholder until the playback subsystem lands: the synchronised playback stream controller.
#pragma once

#include "CSingleton.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

class CAppDevSynPlaybackStreamCtrl : public CObservable<MV_INTERACTION_DEF::event_notify_param>,
                                     public CSingleton<CAppDevSynPlaybackStreamCtrl>
{
public:
    bool Initial() { return true; }
    bool Ready() { return true; }
    void UnReady() {}
    void Quit() {}
};
