#include "CSyncStartPlayManager.h"

#include "CSyncPlayCtrl.h"

#include <algorithm>

namespace {
// The most group time a wake-up adds, microseconds of normal speed.
const unsigned kMaxCatchUp = 1000000;
} // namespace

CSyncStartPlayManager::CSyncStartPlayManager() : CSyncGroupManager(false, false) {}

void CSyncStartPlayManager::OnFirstPicture(Group& group)
{
    // Each member's first picture restarts the group from the earliest picture queued.
    if (!group.bPause)
        TryStartPlay(group);
}

void CSyncStartPlayManager::OnGroupTimer(unsigned period, unsigned count, Group& group)
{
    // The windows of a group keep to the wall clock however long the drawing of a tick took.
    const unsigned periods = period == 0 ? 1 : std::max(1u, std::min(count, kMaxCatchUp / period));
    unsigned tick;
    if (!AdvanceGroup(period, periods, group, tick))
        return;
    bool anyQueued = false;
    for (CSyncPlayCtrl* member : group.members) {
        if (member->GetQueuedCount() > 0) {
            anyQueued = true;
            break;
        }
    }
    if (!anyQueued) {
        group.llElapsed -= static_cast<long long>(tick) * periods;
        return;
    }
    const tuint64 now = group.ullStartTime + static_cast<tuint64>(tick / 2) * 10 +
                        static_cast<tuint64>(group.llElapsed) * 10;
    group.ullCurTime = now;
    PlayMembers(group, now, tick);
}
