/*
 * Plays live frames against an elapsed time that grows with the clock. PushFrame fills the queue
 * and starts play at the threshold, OnMissedTicks adds the periods lost before a tick, and OnTimer
 * adds its own and plays whatever is due. A push refused by a full queue switches on catching up,
 * which lasts until OnTimer finds the queue back at the threshold. All of this state is kept under
 * the queue lock.
 */
#include "CRealtimePlayCtrl.h"

#include "CDecodeFrame.h"
#include "CMySingleLock.h"

CRealtimePlayCtrl::CRealtimePlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port)
    : CTimedPlayCtrl(video, audio, port), m_dwStartThreshold(START_THRESHOLD),
      m_dwQueueLimit(START_THRESHOLD + LIMIT_MARGIN), m_bCatchingUp(false), m_bHasPlayed(false)
{
}

bool CRealtimePlayCtrl::PushFrame(CDecodeFrame* frame)
{
    CMySingleLock guard(&m_queueLock);
    // Counts samples and markers as well as pictures. With the defaults play starts at the third
    // frame, the limit is 3 + 6 = 9, and a tenth frame is refused without a reference taken.
    if (m_frames.size() < m_dwQueueLimit) {
        AppendFrame(frame);
        if (!m_bPlaying && m_frames.size() >= m_dwStartThreshold)
            RestartTimeBase();
        return true;
    }
    // Catches up from the time base it plays by: a base taken anew from the oldest queued
    // picture, overdue as it is, would hold every picture behind it back by as much.
    m_bCatchingUp = true;
    return false;
}

void CRealtimePlayCtrl::OnTimer(unsigned period)
{
    long long now;
    {
        CMySingleLock guard(&m_queueLock);
        if (!m_bPlaying)
            return;
        m_llElapsed += period;
        now = m_llElapsed;
    }
    // `now` is fixed for the whole tick, and the lock is free while a frame plays, so decode
    // threads can go on pushing.
    while (CDecodeFrame* frame = GetPlayFrame(now, period)) {
        m_bHasPlayed = true;
        PlayOneFrame(frame);
    }

    CMySingleLock guard(&m_queueLock);
    if (!m_bCatchingUp)
        return;
    if (m_frames.size() > m_dwStartThreshold) {
        // Half a period on top of the full one: 8000 becomes 12000 per tick, which is 1.5 times
        // real time.
        if (m_bPlaying)
            m_llElapsed += period / 2;
    } else {
        m_bCatchingUp = false;
        // OnDecodeBufFull may have lowered the limit; the usual margin returns here.
        m_dwQueueLimit = m_dwStartThreshold + LIMIT_MARGIN;
        RestartTimeBase();
    }
}

void CRealtimePlayCtrl::OnMissedTicks(unsigned period, unsigned count)
{
    CMySingleLock guard(&m_queueLock);
    if (!m_bPlaying)
        return;
    // Covers only the missed periods, as OnTimer adds the current one: 2 missed at 8000 add 16000,
    // and 8000 more while catching up.
    m_llElapsed += static_cast<long long>(period) * count;
    // Catching up goes at 1.5 times real time whatever the rate of the ticks.
    if (m_bCatchingUp && m_frames.size() > m_dwStartThreshold)
        m_llElapsed += static_cast<long long>(period / 2) * count;
}

CDecodeFrame* CRealtimePlayCtrl::GetPlayFrame(long long now, unsigned period)
{
    CMySingleLock guard(&m_queueLock);
    if (m_frames.empty()) {
        WaitForStartBuffer();
        return nullptr;
    }
    CDecodeFrame* head = m_frames.front();
    // Picks the nearest tick: at a period of 8000 a picture due in 4000 plays now, one due in 5000
    // waits. Samples and markers play as soon as they reach the head, but never overtake a picture
    // in front of them.
    if (head->m_dwKind != DECODE_FRAME_PICTURE || DueTime(head) - now <= period / 2)
        return PopFrame();
    return nullptr;
}

bool CRealtimePlayCtrl::AdjustDISFrameNum(unsigned n)
{
    CMySingleLock guard(&m_queueLock);
    // The threshold is fixed while playing, since play was started by it.
    if (m_bPlaying)
        return false;
    m_dwStartThreshold = n;
    m_dwQueueLimit = n + LIMIT_MARGIN;
    return true;
}

void CRealtimePlayCtrl::OnDecodeBufFull()
{
    CMySingleLock guard(&m_queueLock);
    // Drops the margin, so pushes are refused until the queue has drained: with a threshold of 3,
    // from 9 frames down to 3, where OnTimer restores the limit.
    if (m_bCatchingUp)
        m_dwQueueLimit = m_dwStartThreshold;
}

bool CRealtimePlayCtrl::IsRunningDry()
{
    CMySingleLock guard(&m_queueLock);
    // m_bHasPlayed survives an emptied queue, so this stays true while the buffer refills;
    // ResetStream clears it.
    return m_bHasPlayed && m_frames.size() < m_dwStartThreshold;
}

bool CRealtimePlayCtrl::ResetStream()
{
    CMySingleLock guard(&m_queueLock);
    while (CDecodeFrame* frame = PopFrame())
        frame->Release();
    WaitForStartBuffer();
    m_bCatchingUp = false;
    m_dwQueueLimit = m_dwStartThreshold + LIMIT_MARGIN;
    m_bHasPlayed = false;
    return true;
}

void CRealtimePlayCtrl::WaitForStartBuffer()
{
    m_bPlaying = false;
    m_llElapsed = 0;
    m_bTimeBaseValid = false;
}

unsigned CRealtimePlayCtrl::GetQueueLimit()
{
    CMySingleLock guard(&m_queueLock);
    return m_dwQueueLimit;
}

unsigned CRealtimePlayCtrl::GetStartThreshold()
{
    CMySingleLock guard(&m_queueLock);
    return m_dwStartThreshold;
}

bool CRealtimePlayCtrl::IsCatchingUp()
{
    CMySingleLock guard(&m_queueLock);
    return m_bCatchingUp;
}
