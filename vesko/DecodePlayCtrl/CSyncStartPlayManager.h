// Start-together groups: created running; start (and restart on each member's first picture)
// at the earliest first picture of the members that have one, then run freely with the wall
// clock, standing still only while every member's queue is empty. Periods the clock missed while
// its thread was busy (drawing) count, up to a second per wake-up: a longer stall (the process
// stopped) leaves the group where it was.
#pragma once

#include "CSyncGroupManager.h"

class CSyncStartPlayManager : public CSyncGroupManager
{
public:
    CSyncStartPlayManager();

    bool CreateSyncStartPlay(int handle) { return CreateGroup(handle); }
    bool DestroySyncStartPlay(int handle) { return DestroyGroup(handle); }
    void ClearAllSyncStartPlay() { ClearAllGroups(); }
    bool SyncStartPlayCtrlPause(int handle) { return GroupPause(handle); }
    bool SyncStartPlayCtrlFast(int handle) { return GroupChangeSpeed(handle, 1); }
    bool SyncStartPlayCtrlSlow(int handle) { return GroupChangeSpeed(handle, -1); }
    // Stepping works per member port only.
    bool SyncStartPlayCtrlNext(int) { return false; }

protected:
    void OnFirstPicture(Group& group) override;
    void OnGroupTimer(unsigned period, unsigned count, Group& group) override;
    // Resuming returns the group to normal speed.
    void OnResume(Group& group) override { group.iSpeed = 0; }
};
