#include "CAudioPlayCtrl.h"

#include "CMySingleLock.h"

CAudioPlayCtrl::CAudioPlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port)
    : CPlayCtrlBase(video, audio, port)
{
}

bool CAudioPlayCtrl::PushFrame(CDecodeFrame* frame)
{
    CMySingleLock guard(&m_queueLock);
    if (m_frames.size() >= QUEUE_LIMIT)
        return false;
    AppendFrame(frame);
    return true;
}

void CAudioPlayCtrl::OnTimer(unsigned)
{
    // What is queued when the tick starts; frames arriving meanwhile wait for the next tick.
    for (int left = GetQueuedCount(); left > 0; --left) {
        CDecodeFrame* frame;
        {
            CMySingleLock guard(&m_queueLock);
            frame = PopFrame();
        }
        if (!frame)
            break;
        PlayOneFrame(frame);
    }
}
