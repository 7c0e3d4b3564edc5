/*
 * Chooses the controller class for a stream mode and drives the member controllers from the clock.
 * The set holds plain pointers that it does not own: removing or clearing members deletes nothing,
 * so whoever created a controller must take it out before deleting it.
 */
#include "CAsyncPlayManager.h"

#include "CAudioPlayCtrl.h"
#include "CFilePlayCtrl.h"
#include "CMySingleLock.h"
#include "CRealtimePlayCtrl.h"
#include "Vesko.h"

CPlayCtrlBase* CAsyncPlayManager::CreatePlayCtrl(CVideoOutput& video, CAudioOutput& audio,
                                                 int port, unsigned mode)
{
    switch (mode) {
    case VESKO_STREAM_REALTIME:
        return new CRealtimePlayCtrl(video, audio, port);
    case VESKO_STREAM_FILE:
        return new CFilePlayCtrl(video, audio, port);
    case VESKO_STREAM_AUDIO:
        return new CAudioPlayCtrl(video, audio, port);
    default:
        return nullptr;
    }
}

bool CAsyncPlayManager::AddPlayCtrl(CPlayCtrlBase* ctrl)
{
    CMySingleLock guard(&m_lock);
    m_ctrls.insert(ctrl);
    return true;
}

bool CAsyncPlayManager::DelPlayCtrl(CPlayCtrlBase* ctrl)
{
    CMySingleLock guard(&m_lock);
    return m_ctrls.erase(ctrl) > 0;
}

void CAsyncPlayManager::ClearAllPlayCtrl()
{
    CMySingleLock guard(&m_lock);
    m_ctrls.clear();
}

void CAsyncPlayManager::OnTimer(unsigned id, unsigned period)
{
    OnTicks(id, period, 1);
}

void CAsyncPlayManager::OnTicks(unsigned, unsigned period, unsigned count)
{
    CMySingleLock guard(&m_lock);
    for (CPlayCtrlBase* ctrl : m_ctrls) {
        // With a count of 4, each member is told of 3 missed periods and then ticked once, rather
        // than ticked four times.
        if (count > 1)
            ctrl->OnMissedTicks(period, count - 1);
        ctrl->OnTimer(period);
    }
}
