// Lock-step groups: created paused; start when every member holds a picture, at the earliest
// of their first pictures; the group time never passes the latest picture queued in any
// member and stands still while any member's queue is empty. It moves on by one period per
// wake-up of the clock.
#pragma once

#include "CSyncGroupManager.h"

class CSyncPlayManager : public CSyncGroupManager
{
public:
    CSyncPlayManager();

    bool CreateSyncPlay(int handle) { return CreateGroup(handle); }
    bool DestroySyncPlay(int handle) { return DestroyGroup(handle); }
    void ClearAllSyncPlay() { ClearAllGroups(); }
    bool SyncPlayCtrlPause(int handle) { return GroupPause(handle); }
    bool SyncPlayCtrlFast(int handle) { return GroupChangeSpeed(handle, 1); }
    bool SyncPlayCtrlSlow(int handle) { return GroupChangeSpeed(handle, -1); }
    // Stepping works per member port only.
    bool SyncPlayCtrlNext(int) { return false; }

protected:
    void OnFirstPicture(Group& group) override;
    void OnGroupTimer(unsigned period, unsigned count, Group& group) override;
    void OnMemberLeft(Group& group) override;
};
