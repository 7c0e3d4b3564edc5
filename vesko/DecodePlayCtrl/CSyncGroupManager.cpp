/*
 * Keeps groups of play controllers in a map by handle and runs their clocks, so that the members
 * of a group play against one time. A clock wake-up enters at OnTicks, goes to the derived class's
 * OnGroupTimer and returns through AdvanceGroup and PlayMembers to the members. In the other
 * direction members report through two static callbacks, which look the group up by handle. Group
 * time is the start time plus ten times the elapsed microseconds. Requests on groups, ticks and
 * callbacks take m_lock; the helpers that are handed a Group rely on their caller holding it.
 */
#include "CSyncGroupManager.h"

#include "CMySingleLock.h"
#include "CPlayCtrlBase.h"
#include "CSyncPlayCtrl.h"
#include "Vesko.h"

#include <limits>

namespace {
// A picture further ahead than this many ticks (group time in 100-ns units against ticks in
// microseconds) is brought to SKIP_TO_TICKS ticks ahead.
const unsigned long long kSkipGapTicks = 4096;
const long long kSkipToTicks = 128;
} // namespace

CSyncGroupManager::CSyncGroupManager(bool createPaused, bool everyMember)
    : m_bCreatePaused(createPaused), m_bEveryMember(everyMember)
{
}

CSyncGroupManager::~CSyncGroupManager()
{
    ClearAllGroups();
}

CSyncPlayCtrl* CSyncGroupManager::CreatePlayCtrl(CVideoOutput& video, CAudioOutput& audio,
                                                 int port, unsigned mode)
{
    if (mode != VESKO_STREAM_FILE)
        return nullptr;
    // The callbacks get this back as their void pointer, so the manager has to outlive the
    // controller's pushes and steps.
    return new CSyncPlayCtrl(video, audio, port, &OnPushFrame, &OnPlayCtrlNext, this);
}

bool CSyncGroupManager::CreateGroup(int handle)
{
    CMySingleLock guard(&m_lock);
    if (m_groups.count(handle))
        return false;
    Group* group = new Group();
    group->bPause = m_bCreatePaused;
    group->iSpeed = 0;
    group->bStarted = false;
    group->llElapsed = 0;
    group->ullStartTime = 0;
    group->ullCurTime = 0;
    m_groups[handle] = group;
    return true;
}

bool CSyncGroupManager::DestroyGroup(int handle)
{
    CMySingleLock guard(&m_lock);
    auto it = m_groups.find(handle);
    if (it == m_groups.end() || !it->second->members.empty())
        return false;
    delete it->second;
    m_groups.erase(it);
    return true;
}

// Frees the group records but not their members, which keep a handle that no longer finds a group:
// their callbacks then do nothing and DelPlayCtrl returns false.
void CSyncGroupManager::ClearAllGroups()
{
    CMySingleLock guard(&m_lock);
    for (auto& entry : m_groups)
        delete entry.second;
    m_groups.clear();
}

bool CSyncGroupManager::AddPlayCtrl(int handle, CPlayCtrlBase* ctrl)
{
    // Null for a null pointer as well as for a controller of another kind; the test below refuses
    // both.
    CSyncPlayCtrl* member = dynamic_cast<CSyncPlayCtrl*>(ctrl);
    CMySingleLock guard(&m_lock);
    auto it = m_groups.find(handle);
    if (!member || it == m_groups.end())
        return false;
    member->SetSyncPlayHandle(handle);
    it->second->members.insert(member);
    return true;
}

bool CSyncGroupManager::DelPlayCtrl(CPlayCtrlBase* ctrl)
{
    CSyncPlayCtrl* member = dynamic_cast<CSyncPlayCtrl*>(ctrl);
    if (!member)
        return false;
    CMySingleLock guard(&m_lock);
    auto it = m_groups.find(member->GetSyncPlayHandle());
    if (it == m_groups.end() || !it->second->members.erase(member))
        return false;
    Group& group = *it->second;
    // An emptied group counts as not started, so its next start takes a new start time from the
    // pictures queued then.
    if (group.members.empty()) {
        // Pause state and speed stay as they were.
        group.bStarted = false;
        group.llElapsed = 0;
        group.ullStartTime = 0;
        group.ullCurTime = 0;
    } else {
        OnMemberLeft(group);
    }
    return true;
}

void CSyncGroupManager::OnTicks(unsigned, unsigned period, unsigned count)
{
    // Held while the groups play their frames, so requests and callbacks from other threads wait
    // until the wake-up is done.
    CMySingleLock guard(&m_lock);
    for (auto& entry : m_groups)
        OnGroupTimer(period, count, *entry.second);
}

bool CSyncGroupManager::GetGroupState(int handle, _tag_sync_play_ctrl_info& state)
{
    CMySingleLock guard(&m_lock);
    auto it = m_groups.find(handle);
    if (it == m_groups.end())
        return false;
    const Group& group = *it->second;
    state.bPause = group.bPause;
    state.iSpeed = group.iSpeed;
    state.bStarted = group.bStarted;
    state.llElapsed = group.llElapsed;
    state.ullStartTime = group.ullStartTime;
    state.ullCurTime = group.ullCurTime;
    state.members.clear();
    return true;
}

bool CSyncGroupManager::GroupPause(int handle)
{
    CMySingleLock guard(&m_lock);
    auto it = m_groups.find(handle);
    if (it == m_groups.end())
        return false;
    Group& group = *it->second;
    group.bPause = !group.bPause;
    if (!group.bPause) {
        OnResume(group);
        // A step during the pause has moved ullCurTime, so the restart goes on from the stepped
        // picture. A group not yet started gets its chance here, because first pictures that
        // arrive during a pause do not start it.
        if (group.bStarted)
            RestartSyncTime(group, group.ullCurTime); // goes on from where it stood
        else
            TryStartPlay(group);
    }
    return true;
}

bool CSyncGroupManager::GroupChangeSpeed(int handle, int step)
{
    CMySingleLock guard(&m_lock);
    auto it = m_groups.find(handle);
    if (it == m_groups.end())
        return false;
    Group& group = *it->second;
    const int speed = group.iSpeed + step;
    // Out of range leaves the old speed in force.
    if (speed < CPlayCtrlBase::MIN_SPEED_EXPONENT || speed > CPlayCtrlBase::MAX_SPEED_EXPONENT)
        return false;
    group.iSpeed = speed;
    if (group.bStarted)
        RestartSyncTime(group, group.ullCurTime);
    return true;
}

// Also restarts a group that already runs, so a caller that wants a single start tests bStarted
// first. On false the group is unchanged.
bool CSyncGroupManager::TryStartPlay(Group& group)
{
    tuint64 first = 0;
    if (!GetFirstFrameTime(group, first, m_bEveryMember))
        return false;
    RestartSyncTime(group, first);
    return true;
}

// While paused, tick is left unset. A scaled tick of 40000 with 3 periods adds 120000
// microseconds; the cast comes before the product so that it cannot wrap in 32 bits.
bool CSyncGroupManager::AdvanceGroup(unsigned period, unsigned periods, Group& group,
                                     unsigned& tick)
{
    if (group.bPause)
        return false;
    tick = CPlayCtrlBase::ScaleTick(period, group.iSpeed);
    if (!group.bStarted)
        return false;
    group.llElapsed += static_cast<long long>(tick) * periods;
    return true;
}

void CSyncGroupManager::RestartSyncTime(Group& group, tuint64 time)
{
    group.ullStartTime = time;
    group.ullCurTime = time;
    group.bStarted = true;
    // Has to go with the new start time, or the old elapsed time would be counted twice.
    group.llElapsed = 0;
}

// With first pictures at 500, none and 300 the result is 300, or false with everyMember. An empty
// group gives false. time may have been written even when the result is false, so use it only on
// true.
bool CSyncGroupManager::GetFirstFrameTime(Group& group, tuint64& time, bool everyMember)
{
    bool found = false;
    for (CSyncPlayCtrl* member : group.members) {
        _file_time first;
        if (!member->GetFirstFrameTime(first)) {
            if (everyMember)
                return false;
            continue;
        }
        if (!found || first < time)
            time = first;
        found = true;
    }
    return found;
}

void CSyncGroupManager::PlayMembers(Group& group, tuint64 now, unsigned tick)
{
    unsigned long long wait = std::numeric_limits<unsigned long long>::max();
    for (CSyncPlayCtrl* member : group.members) {
        // Stays 0 when the member's queue runs empty, which makes the smallest wait 0 and rules
        // out the skip below.
        unsigned long long memberWait = 0;
        member->OnSyncTimer(now, memberWait);
        if (memberWait < wait)
            wait = memberWait;
    }
    if (group.members.empty())
        wait = 0;
    // With a tick of 10000 the skip needs a wait above 40960000, about 4.1 s. A wait of 50000000
    // (5 s) adds 5000000 - 1280000 = 3720000 microseconds, leaving 1.28 s to go.
    if (group.bStarted && wait > static_cast<unsigned long long>(tick) * kSkipGapTicks)
        group.llElapsed += static_cast<long long>(wait / 10) - static_cast<long long>(tick) * kSkipToTicks;
}

void CSyncGroupManager::OnPushFrame(int handle, void* manager)
{
    CSyncGroupManager* self = static_cast<CSyncGroupManager*>(manager);
    CMySingleLock guard(&self->m_lock);
    auto it = self->m_groups.find(handle);
    if (it != self->m_groups.end())
        self->OnFirstPicture(*it->second);
}

void CSyncGroupManager::OnPlayCtrlNext(int handle, const _file_time& time, void* manager)
{
    // Moves only the current time. A later resume or speed change makes it the new start; a tick
    // that plays first overwrites it from start and elapsed time.
    CSyncGroupManager* self = static_cast<CSyncGroupManager*>(manager);
    CMySingleLock guard(&self->m_lock);
    auto it = self->m_groups.find(handle);
    if (it != self->m_groups.end())
        it->second->ullCurTime = time;
}
