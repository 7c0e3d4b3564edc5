/*
 * Turns display times into due times on a play clock that starts at 0 with each restart.
 * RestartTimeBase only marks the base as open; the next DueTime call fills it in.
 */
#include "CTimedPlayCtrl.h"

#include "CDecodeFrame.h"
#include "CMySingleLock.h"

CTimedPlayCtrl::CTimedPlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port)
    : CPlayCtrlBase(video, audio, port), m_bTimeBaseValid(false), m_ullBaseDisplayTime(0),
      m_bBaseTaken(false), m_bPlaying(false), m_llElapsed(0)
{
}

bool CTimedPlayCtrl::IsPlaying()
{
    CMySingleLock guard(&m_queueLock);
    return m_bPlaying;
}

long long CTimedPlayCtrl::GetElapsed()
{
    CMySingleLock guard(&m_queueLock);
    return m_llElapsed;
}

void CTimedPlayCtrl::RestartTimeBase()
{
    m_bPlaying = true;
    m_llElapsed = 0;
    m_bTimeBaseValid = true;
    m_bBaseTaken = false;
    m_ullBaseDisplayTime = 0;
}

long long CTimedPlayCtrl::DueTime(const CDecodeFrame* picture)
{
    if (!m_bTimeBaseValid)
        return 0;
    // The first call after a restart changes state. With a base of 10000000, a picture at 10400005
    // is due at 40000 microseconds.
    if (!m_bBaseTaken) {
        m_bBaseTaken = true;
        m_ullBaseDisplayTime = picture->m_ullDisplayTime;
        return 0;
    }
    // 100-ns units to microseconds, rounded toward zero; earlier pictures are due at once.
    return static_cast<long long>(picture->m_ullDisplayTime - m_ullBaseDisplayTime) / 10;
}
