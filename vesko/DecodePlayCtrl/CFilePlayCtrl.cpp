/*
 * Plays queued frames against a clock that advances only while the controller runs. PushFrame
 * fills a short queue; each OnTimer scales its period by the speed exponent, adds it to
 * m_llElapsed and plays frames until GetPlayFrame finds the head not yet due. The pause, step and
 * speed calls change the same state, so all of it is read and written under m_queueLock.
 */
#include "CFilePlayCtrl.h"

#include "CDecodeFrame.h"
#include "CMySingleLock.h"

CFilePlayCtrl::CFilePlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port)
    : CTimedPlayCtrl(video, audio, port), m_bRunning(true), m_bStepPending(false),
      m_iSpeedExponent(0)
{
}

bool CFilePlayCtrl::PushFrame(CDecodeFrame* frame)
{
    CMySingleLock guard(&m_queueLock);
    // Pictures and other frames count alike towards the limit; a refused frame is not queued and
    // stays with the caller.
    if (m_frames.size() >= QUEUE_LIMIT)
        return false;
    AppendFrame(frame);
    if (!m_bPlaying)
        RestartTimeBase();
    return true;
}

void CFilePlayCtrl::OnTimer(unsigned period)
{
    long long now;
    unsigned tick;
    bool step = false;
    {
        CMySingleLock guard(&m_queueLock);
        // The step is used up only once a picture is queued; other frames alone leave it waiting.
        if (!m_bRunning && m_bStepPending && HasPicture()) {
            m_bStepPending = false;
            step = true;
        }
    }
    if (step) {
        PlayToNextPicture();
        return;
    }
    {
        CMySingleLock guard(&m_queueLock);
        if (!m_bRunning || !m_bPlaying)
            return;
        tick = ScaleTick(period, m_iSpeedExponent);
        m_llElapsed += tick;
        now = m_llElapsed;
    }
    while (CDecodeFrame* frame = GetPlayFrame(now, tick))
        PlayOneFrame(frame);
}

CDecodeFrame* CFilePlayCtrl::GetPlayFrame(long long now, unsigned tick)
{
    CMySingleLock guard(&m_queueLock);
    if (m_frames.empty())
        return nullptr;
    CDecodeFrame* head = m_frames.front();
    // Frames other than pictures have no due time checked: they go out as soon as they reach the
    // head.
    if (head->m_dwKind != DECODE_FRAME_PICTURE)
        return PopFrame();
    const long long wait = DueTime(head) - now;
    // Rounds to the nearest tick: with tick 40 a picture due 20 ahead plays now, one due 21 ahead
    // waits. Late pictures give a negative wait and play too.
    if (wait <= tick / 2)
        return PopFrame();
    // With tick 40, a wait of 30000 exceeds 20480, so the clock jumps 24880 and leaves the picture
    // 5120 ahead.
    if (wait > static_cast<long long>(tick) * SKIP_GAP_TICKS && m_bPlaying)
        m_llElapsed += wait - static_cast<long long>(tick) * SKIP_TO_TICKS;
    return nullptr;
}

bool CFilePlayCtrl::Pause()
{
    CMySingleLock guard(&m_queueLock);
    // A toggle: the second call resumes. Either way a waiting step is dropped, so it cannot fire
    // in a later pause.
    m_bRunning = !m_bRunning;
    m_bStepPending = false;
    if (m_bRunning)
        RestartTimeBase();
    return true;
}

bool CFilePlayCtrl::ChangeSpeed(int step)
{
    CMySingleLock guard(&m_queueLock);
    const int exponent = m_iSpeedExponent + step;
    if (exponent < MIN_SPEED_EXPONENT || exponent > MAX_SPEED_EXPONENT)
        return false;
    m_iSpeedExponent = exponent;
    RestartTimeBase();
    return true;
}

bool CFilePlayCtrl::Fast()
{
    return ChangeSpeed(1);
}

bool CFilePlayCtrl::Slow()
{
    return ChangeSpeed(-1);
}

bool CFilePlayCtrl::Next()
{
    if (PlayToNextPicture())
        return true;
    // Paused with nothing decoded (a stream that ran dry before the pause): the step is kept
    // for the picture still to come instead of being lost.
    CMySingleLock guard(&m_queueLock);
    if (!m_bRunning)
        m_bStepPending = true;
    return false;
}

bool CFilePlayCtrl::HasPicture() const
{
    for (const CDecodeFrame* frame : m_frames)
        if (frame->m_dwKind == DECODE_FRAME_PICTURE)
            return true;
    return false;
}

int CFilePlayCtrl::GetSpeedExponent()
{
    CMySingleLock guard(&m_queueLock);
    return m_iSpeedExponent;
}

bool CFilePlayCtrl::IsRunning()
{
    CMySingleLock guard(&m_queueLock);
    return m_bRunning;
}
