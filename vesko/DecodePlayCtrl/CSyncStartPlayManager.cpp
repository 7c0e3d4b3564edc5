#include "CSyncStartPlayManager.h"

#include "CSyncPlayCtrl.h"

CSyncStartPlayManager::CSyncStartPlayManager() : CSyncGroupManager(false, false) {}

void CSyncStartPlayManager::OnFirstPicture(Group& group)
{
    // Each member's first picture restarts the group from the earliest picture queued.
    if (!group.bPause)
        TryStartPlay(group);
}

void CSyncStartPlayManager::OnGroupTimer(unsigned period, Group& group)
{
    unsigned tick;
    if (!AdvanceGroup(period, group, tick))
        return;
    bool anyQueued = false;
    for (CSyncPlayCtrl* member : group.members) {
        if (member->GetQueuedCount() > 0) {
            anyQueued = true;
            break;
        }
    }
    if (!anyQueued) {
        group.llElapsed -= tick;
        return;
    }
    const tuint64 now = group.ullStartTime + static_cast<tuint64>(tick / 2) * 10 +
                        static_cast<tuint64>(group.llElapsed) * 10;
    group.ullCurTime = now;
    PlayMembers(group, now, tick);
}
