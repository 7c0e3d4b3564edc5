// The event sources of a live or alarm preview view: the controller's display grid, the player
// manager and the controller itself. A window registers once with each (an earlier
// registration moves to the end) and leaves each again.
#pragma once

#include "CPlayerManager.h"

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

template <class Ctrl>
void ObserveViewSources(Ctrl* ctrl, CObserver<MV_INTERACTION_DEF::event_notify_param>* window,
                        bool observe)
{
    CObservable<MV_INTERACTION_DEF::event_notify_param>* sources[] = {
        ctrl->GetVideoDisplayWndManager(), CPlayerManager::GetInstance(), ctrl};
    for (auto* source : sources) {
        if (observe)
            source->AddObserver(window);
        else
            source->DeleteObserver(window);
    }
}
