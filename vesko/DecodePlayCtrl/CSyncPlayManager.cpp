/*
 * Runs groups in lock-step by capping each tick's group time at the member whose queued pictures
 * end earliest.
 */
#include "CSyncPlayManager.h"

#include "CSyncPlayCtrl.h"

CSyncPlayManager::CSyncPlayManager() : CSyncGroupManager(true, true) {}

void CSyncPlayManager::OnFirstPicture(Group& group)
{
    if (!group.bPause && !group.bStarted)
        TryStartPlay(group);
}

// The member that left may have been the only one without a picture.
void CSyncPlayManager::OnMemberLeft(Group& group)
{
    if (!group.bPause && !group.bStarted)
        TryStartPlay(group);
}

void CSyncPlayManager::OnGroupTimer(unsigned period, unsigned, Group& group)
{
    unsigned tick;
    if (!AdvanceGroup(period, 1, group, tick))
        return;
    const tuint64 target = group.ullStartTime + static_cast<tuint64>(group.llElapsed) * 10;
    // Half a tick ahead, so a picture plays at the tick nearest its time.
    tuint64 limit = target + static_cast<tuint64>(tick / 2) * 10;
    for (CSyncPlayCtrl* member : group.members) {
        _file_time last;
        if (!member->GetLastFrameTime(last)) {
            // Waits for the member that has nothing queued.
            group.llElapsed -= tick;
            return;
        }
        if (last < limit)
            limit = last;
    }
    // With target 4000000 and limit 3900000, 10000 microseconds are taken back, at most the tick
    // just added.
    if (target > limit) {
        const tuint64 behind = (target - limit) / 10;
        group.llElapsed -= static_cast<long long>(behind < tick ? behind : tick);
    }
    group.ullCurTime = limit;
    PlayMembers(group, limit, tick);
}
