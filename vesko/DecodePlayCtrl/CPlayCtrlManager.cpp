/*
 * Routes each request for a port to its controller and passes every clock wake-up on to the
 * independent controllers and both kinds of groups. The port map owns the controllers; the three
 * play managers only tick them, so a controller must leave both the map and its manager before it
 * is deleted. The first controller added starts the clock and the last one removed stops it.
 * Requests run under the map lock, ticks do not, and the two meet only inside the controllers and
 * managers.
 */
#include "CPlayCtrlManager.h"

#include "CMySingleLock.h"
#include "CPlayCtrlBase.h"
#include "CSyncPlayCtrl.h"
#include "CVideoOutput.h"

CPlayCtrlManager::CPlayCtrlManager(CVideoOutput& video, CAudioOutput& audio,
                                   unsigned periodMicroseconds, bool clockThread)
    : CPrecisionClock(periodMicroseconds, clockThread), m_video(video), m_audio(audio)
{
}

CPlayCtrlManager::~CPlayCtrlManager()
{
    // Done here and not left to the base destructor: by then the managers and the map that OnTicks
    // works on would be gone.
    Quit();
}

bool CPlayCtrlManager::Initial()
{
    // Nothing to prepare: the clock starts with the first controller.
    return true;
}

void CPlayCtrlManager::Quit()
{
    m_asyncPlay.ClearAllPlayCtrl();
    m_syncPlay.ClearAllSyncPlay();
    m_syncStartPlay.ClearAllSyncStartPlay();
    CMySingleLock clockGuard(&m_clockLock);
    // Ends the clock thread before the deletes below, so no tick can be inside a controller that
    // goes away.
    StopClock();
    CMySingleLock guard(&m_lock);
    for (auto& entry : m_ctrls)
        delete entry.second;
    m_ctrls.clear();
}

bool CPlayCtrlManager::AddPlayCtrl(int port, CPlayCtrlBase* ctrl)
{
    CMySingleLock clockGuard(&m_clockLock);
    {
        CMySingleLock guard(&m_lock);
        // A port has one controller at most. On false the new one still belongs to the caller, who
        // deletes it.
        if (m_ctrls.count(port))
            return false;
        m_ctrls[port] = ctrl;
    }
    // The map lock is released by now, but the clock lock is still held, so a DelPlayCtrl that
    // empties the map cannot stop the clock in between.
    if (IsClockStop())
        StartClock();
    return true;
}

CPlayCtrlBase* CPlayCtrlManager::DelPlayCtrl(int port)
{
    CMySingleLock clockGuard(&m_clockLock);
    CPlayCtrlBase* ctrl = nullptr;
    bool empty;
    {
        CMySingleLock guard(&m_lock);
        auto it = m_ctrls.find(port);
        if (it == m_ctrls.end())
            return nullptr;
        ctrl = it->second;
        m_ctrls.erase(it);
        empty = m_ctrls.empty();
    }
    // Stopping may wait for the clock thread, so it happens outside the map lock and requests for
    // ports are not held up. The clock lock keeps a new controller from being added meanwhile, so
    // `empty` still holds.
    if (empty)
        StopClock();
    return ctrl;
}

CPlayCtrlBase* CPlayCtrlManager::GetPlayCtrl(int port)
{
    CMySingleLock guard(&m_lock);
    auto it = m_ctrls.find(port);
    return it == m_ctrls.end() ? nullptr : it->second;
}

bool CPlayCtrlManager::OpenPlayCtrl(int port, unsigned mode)
{
    CPlayCtrlBase* ctrl = CAsyncPlayManager::CreatePlayCtrl(m_video, m_audio, port, mode);
    if (!ctrl)
        return false;
    // The map decides whether the port is free, so it comes before the manager that ticks the
    // controller: a refused one has never been ticked and can be deleted at once.
    if (!AddPlayCtrl(port, ctrl)) {
        delete ctrl;
        return false;
    }
    m_asyncPlay.AddPlayCtrl(ctrl);
    return true;
}

bool CPlayCtrlManager::ClosePlayCtrl(int port)
{
    // Requests run under the map lock, so once this returns none is still inside the controller
    // and no new one can find it. The caller now owns it.
    CPlayCtrlBase* ctrl = DelPlayCtrl(port);
    if (!ctrl)
        return false;
    // Each manager waits for a tick in progress before letting the controller go.
    if (!m_asyncPlay.DelPlayCtrl(ctrl) && !m_syncPlay.DelPlayCtrl(ctrl))
        m_syncStartPlay.DelPlayCtrl(ctrl);
    delete ctrl;
    return true;
}

template <typename Request>
bool CPlayCtrlManager::OnPortCtrl(int port, bool& handled, Request request)
{
    // Held through the request, so the controller cannot be closed under it; a slow request
    // therefore delays those for every other port too. `handled` tells a missing controller from
    // one that answered false.
    CMySingleLock guard(&m_lock);
    auto it = m_ctrls.find(port);
    handled = it != m_ctrls.end();
    return handled ? request(it->second) : false;
}

bool CPlayCtrlManager::PlayRequest(int handle, bool (CPlayCtrlBase::*portRequest)(),
                                   bool (CSyncPlayManager::*lockStepRequest)(int),
                                   bool (CSyncStartPlayManager::*startTogetherRequest)(int))
{
    bool handled;
    const bool result =
        OnPortCtrl(handle, handled, [portRequest](CPlayCtrlBase* c) { return (c->*portRequest)(); });
    // A controller's false is final: if 5 is both an open port and a group handle, only the port
    // gets the request. The groups are asked after the map lock is released.
    if (handled)
        return result;
    return (m_syncPlay.*lockStepRequest)(handle) || (m_syncStartPlay.*startTogetherRequest)(handle);
}

bool CPlayCtrlManager::PlayCtrlPause(int handle)
{
    return PlayRequest(handle, &CPlayCtrlBase::Pause, &CSyncPlayManager::SyncPlayCtrlPause,
                       &CSyncStartPlayManager::SyncStartPlayCtrlPause);
}

bool CPlayCtrlManager::PlayCtrlFast(int handle)
{
    return PlayRequest(handle, &CPlayCtrlBase::Fast, &CSyncPlayManager::SyncPlayCtrlFast,
                       &CSyncStartPlayManager::SyncStartPlayCtrlFast);
}

bool CPlayCtrlManager::PlayCtrlSlow(int handle)
{
    return PlayRequest(handle, &CPlayCtrlBase::Slow, &CSyncPlayManager::SyncPlayCtrlSlow,
                       &CSyncStartPlayManager::SyncStartPlayCtrlSlow);
}

bool CPlayCtrlManager::PlayCtrlNext(int handle)
{
    return PlayRequest(handle, &CPlayCtrlBase::Next, &CSyncPlayManager::SyncPlayCtrlNext,
                       &CSyncStartPlayManager::SyncStartPlayCtrlNext);
}

bool CPlayCtrlManager::PushDecodeFrame(int port, CDecodeFrame* frame)
{
    bool handled;
    // False means either no controller on the port or a frame it refused; the caller cannot tell
    // which.
    return OnPortCtrl(port, handled, [frame](CPlayCtrlBase* c) { return c->PushFrame(frame); });
}

bool CPlayCtrlManager::OnDecodeBufFull(int port)
{
    bool handled;
    OnPortCtrl(port, handled, [](CPlayCtrlBase* c) {
        c->OnDecodeBufFull();
        return true;
    });
    // The controller's function has no result, so this only says whether the port has a
    // controller.
    return handled;
}

bool CPlayCtrlManager::IsRunningDry(int port)
{
    bool handled;
    return OnPortCtrl(port, handled, [](CPlayCtrlBase* c) { return c->IsRunningDry(); });
}

bool CPlayCtrlManager::ResetPlayCtrl(int port)
{
    bool handled;
    return OnPortCtrl(port, handled, [](CPlayCtrlBase* c) { return c->ResetStream(); });
}

bool CPlayCtrlManager::AdjustDISFrameNum(int port, unsigned n)
{
    bool handled;
    return OnPortCtrl(port, handled, [n](CPlayCtrlBase* c) { return c->AdjustDISFrameNum(n); });
}

bool CPlayCtrlManager::SetDisplayCBFun(int port, VESKO_DISPLAY_CALLBACK fn, void* user)
{
    bool handled;
    return OnPortCtrl(port, handled,
                      [fn, user](CPlayCtrlBase* c) { return c->SetDisplayCBFun(fn, user); });
}

bool CPlayCtrlManager::SetFileEndCBFun(int port, VESKO_FILE_END_CALLBACK fn, void* user)
{
    bool handled;
    return OnPortCtrl(port, handled,
                      [fn, user](CPlayCtrlBase* c) { return c->SetFileEndCBFun(fn, user); });
}

bool CPlayCtrlManager::CreateSyncPlay(int handle)
{
    // Creating a group leaves the port map and the clock alone; the clock starts when a port is
    // opened.
    return m_syncPlay.CreateSyncPlay(handle);
}

bool CPlayCtrlManager::DestroySyncPlay(int handle)
{
    return m_syncPlay.DestroySyncPlay(handle);
}

bool CPlayCtrlManager::CreateSyncStartPlay(int handle)
{
    return m_syncStartPlay.CreateSyncStartPlay(handle);
}

bool CPlayCtrlManager::DestroySyncStartPlay(int handle)
{
    return m_syncStartPlay.DestroySyncStartPlay(handle);
}

bool CPlayCtrlManager::OpenSyncCtrl(int port, unsigned mode, int handle)
{
    return OpenGroupCtrl(port, mode, handle, m_syncPlay);
}

bool CPlayCtrlManager::OpenSyncStartCtrl(int port, unsigned mode, int handle)
{
    return OpenGroupCtrl(port, mode, handle, m_syncStartPlay);
}

bool CPlayCtrlManager::OpenGroupCtrl(int port, unsigned mode, int handle,
                                     CSyncGroupManager& groups)
{
    // Only an early way out, as the lock is released again: two openings of one port can both get
    // past it, and AddPlayCtrl below then refuses the second.
    if (GetPlayCtrl(port))
        return false;
    CSyncPlayCtrl* ctrl = groups.CreatePlayCtrl(m_video, m_audio, port, mode);
    if (!ctrl)
        return false;
    // Joins the group before any frame can reach it, so its first picture finds the group.
    if (!groups.AddPlayCtrl(handle, ctrl)) {
        delete ctrl;
        return false;
    }
    if (!AddPlayCtrl(port, ctrl)) {
        // The group may already be ticking this controller, so it has to leave the group before
        // the delete.
        groups.DelPlayCtrl(ctrl);
        delete ctrl;
        return false;
    }
    return true;
}

void CPlayCtrlManager::OnTimer(unsigned id, unsigned period)
{
    // A plain tick counts as one period, with none missed.
    OnTicks(id, period, 1);
}

void CPlayCtrlManager::OnTicks(unsigned id, unsigned period, unsigned count)
{
    // All controllers go before the display, which is called once per wake-up whatever the count:
    // after 3 periods the managers are told 3, but the display draws once.
    m_asyncPlay.OnTicks(id, period, count);
    m_syncPlay.OnTicks(id, period, count);
    m_syncStartPlay.OnTicks(id, period, count);
    // The display draws what this tick gave it, on this thread only.
    m_video.OnClockTick();
}
