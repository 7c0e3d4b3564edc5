// What the two kinds of synchronised groups share: the group register, members, the group
// clock and the requests on group handles. Group ticks run on the play clock thread with the
// manager's lock held; members' queue locks are taken inside it and released before a frame is
// played. Group times are 100-ns units, elapsed time is microseconds.
#pragma once

#include "BaseTypes.h"
#include "CLock.h"

#include <map>
#include <set>

class CAudioOutput;
class CPlayCtrlBase;
class CSyncPlayCtrl;
class CVideoOutput;

class CSyncGroupManager
{
public:
    struct _tag_sync_play_ctrl_info {
        bool bPause;
        int iSpeed;          // tick scaled by 2 to this power
        bool bStarted;       // the group time runs
        long long llElapsed; // microseconds of group time since the start
        tuint64 ullStartTime;
        tuint64 ullCurTime;  // group time of the last tick or step
        std::set<CSyncPlayCtrl*> members;
    };

    virtual ~CSyncGroupManager();
    CSyncGroupManager(const CSyncGroupManager&) = delete;
    CSyncGroupManager& operator=(const CSyncGroupManager&) = delete;

    // A member controller for a file-mode port; null for any other mode.
    CSyncPlayCtrl* CreatePlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port,
                                  unsigned mode);
    // False when the group is unknown.
    bool AddPlayCtrl(int handle, CPlayCtrlBase* ctrl);
    // False when the controller is not a member of the group its handle names.
    bool DelPlayCtrl(CPlayCtrlBase* ctrl);
    // One wake-up of the play clock after count periods (more than one when its thread was still
    // busy at the expiries before).
    void OnTicks(unsigned id, unsigned period, unsigned count);
    void OnTimer(unsigned id, unsigned period) { OnTicks(id, period, 1); }

    // A copy of the group's state without its members; false when the group is unknown.
    bool GetGroupState(int handle, _tag_sync_play_ctrl_info& state);

protected:
    // createPaused: groups start paused. everyMember: the start rule needs a picture from every
    // member (lock-step) rather than from any (start-together).
    CSyncGroupManager(bool createPaused, bool everyMember);

    typedef _tag_sync_play_ctrl_info Group;

    bool CreateGroup(int handle);
    bool DestroyGroup(int handle);
    void ClearAllGroups();
    bool GroupPause(int handle);
    bool GroupChangeSpeed(int handle, int step);

    // The start rule: start time = current time = the earliest first picture; applied under
    // the manager's lock.
    bool TryStartPlay(Group& group);
    // The common head of a group tick: false while the group is paused or not started;
    // otherwise tick is the scaled period and the group time moves on by periods of them.
    bool AdvanceGroup(unsigned period, unsigned periods, Group& group, unsigned& tick);
    // A member queued its first picture.
    virtual void OnFirstPicture(Group& group) = 0;
    // count: the periods that passed since the last wake-up.
    virtual void OnGroupTimer(unsigned period, unsigned count, Group& group) = 0;
    virtual void OnResume(Group&) {}
    // A member left and others remain.
    virtual void OnMemberLeft(Group&) {}

    // Start time = current time = time; the group runs from elapsed 0.
    void RestartSyncTime(Group& group, tuint64 time);
    // The earliest first picture over the members; with everyMember, false as soon as one
    // member has none.
    bool GetFirstFrameTime(Group& group, tuint64& time, bool everyMember);
    // Every member plays what is due at now; then a long wait for the next picture is cut to
    // SKIP_TO_TICKS ticks.
    void PlayMembers(Group& group, tuint64 now, unsigned tick);

    static void OnPushFrame(int handle, void* manager);
    static void OnPlayCtrlNext(int handle, const _file_time& time, void* manager);

    CLock m_lock;
    std::map<int, Group*> m_groups;

private:
    bool m_bCreatePaused;
    bool m_bEveryMember;
};
