/*
 * Holds a member's decoded frames between the decode thread that pushes them and the group tick
 * that plays them. PushFrame fills the queue and reports the first picture to the manager;
 * OnSyncTimer drains what is due. The queue lock guards the frames, the handle and the latest
 * picture time, and is released before the manager is called.
 */
#include "CSyncPlayCtrl.h"

#include "CDecodeFrame.h"
#include "CMySingleLock.h"

CSyncPlayCtrl::CSyncPlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port,
                             FIRST_PICTURE_CALLBACK firstPicture, STEP_CALLBACK step,
                             void* manager)
    : CPlayCtrlBase(video, audio, port), m_pfnFirstPicture(firstPicture), m_pfnStep(step),
      m_pManager(manager), m_iSyncHandle(0), m_ullLastPictureTime(0)
{
}

bool CSyncPlayCtrl::PushFrame(CDecodeFrame* frame)
{
    FIRST_PICTURE_CALLBACK first = nullptr;
    int handle;
    {
        CMySingleLock guard(&m_queueLock);
        // Frames of every kind count towards the limit; a refused frame was not queued.
        if (m_frames.size() >= QUEUE_LIMIT)
            return false;
        AppendFrame(frame);
        if (frame->m_dwKind != DECODE_FRAME_PICTURE)
            return true;
        if (frame->m_ullDisplayTime > m_ullLastPictureTime)
            m_ullLastPictureTime = frame->m_ullDisplayTime;
        if (!m_pfnFirstPicture)
            return true;
        // The cell shows the first picture before the group starts.
        VideoProc(frame);
        // Cleared under the lock, so a second push cannot report a first picture again.
        first = m_pfnFirstPicture;
        m_pfnFirstPicture = nullptr;
        handle = m_iSyncHandle;
    }
    // Called without the queue lock: the callback takes the manager's lock, and ticks take the two
    // in the order manager, then queue. Calling it inside could deadlock.
    first(handle, m_pManager);
    return true;
}

void CSyncPlayCtrl::OnSyncTimer(const _file_time& now, unsigned long long& wait)
{
    while (CDecodeFrame* frame = GetPlayFrame(now, wait))
        PlayOneFrame(frame);
}

CDecodeFrame* CSyncPlayCtrl::GetPlayFrame(const _file_time& now, unsigned long long& wait)
{
    CMySingleLock guard(&m_queueLock);
    if (m_frames.empty())
        return nullptr;
    CDecodeFrame* head = m_frames.front();
    // Other kinds leave the queue whatever the time, but only once they reach the head, so they
    // wait behind a picture that is not due. At now 1000000 a picture at 1400000 gives a wait of
    // 400000, or 40 ms.
    if (head->m_dwKind != DECODE_FRAME_PICTURE || now >= head->m_ullDisplayTime)
        return PopFrame();
    wait = head->m_ullDisplayTime - now;
    return nullptr;
}

bool CSyncPlayCtrl::GetFirstFrameTime(_file_time& time)
{
    CMySingleLock guard(&m_queueLock);
    for (const CDecodeFrame* frame : m_frames) {
        if (frame->m_dwKind == DECODE_FRAME_PICTURE) {
            time = frame->m_ullDisplayTime;
            return true;
        }
    }
    return false;
}

bool CSyncPlayCtrl::GetLastFrameTime(_file_time& time)
{
    CMySingleLock guard(&m_queueLock);
    // Any kind of frame makes the queue count as filled, so the time returned may be that of a
    // picture already played.
    if (m_frames.empty())
        return false;
    time = m_ullLastPictureTime;
    return true;
}

bool CSyncPlayCtrl::Next()
{
    return PlayToNextPicture();
}

void CSyncPlayCtrl::OnStepPicture(CDecodeFrame* frame)
{
    if (m_pfnStep) {
        const _file_time time = frame->m_ullDisplayTime;
        // The handle is read under a short lock of its own, released before the callback takes the
        // manager's lock.
        m_pfnStep(GetSyncPlayHandle(), time, m_pManager);
    }
}

bool CSyncPlayCtrl::SetSyncPlayHandle(int handle)
{
    CMySingleLock guard(&m_queueLock);
    m_iSyncHandle = handle;
    return true;
}

int CSyncPlayCtrl::GetSyncPlayHandle()
{
    CMySingleLock guard(&m_queueLock);
    return m_iSyncHandle;
}
