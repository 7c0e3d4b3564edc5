/*
 * Send files the newest index for each stream and starts a drain job when none is running; the job
 * sends batch after batch until the map is empty. m_Lock guards the map and the flag.
 */
#include "CFrameAckSender.h"

#include "Pylon.h"

CFrameAckSender::CFrameAckSender(SendFunction send)
    : m_Send(send ? std::move(send) : [](tuint32 stream, tuint32 frameIndex) {
          PYLON_PlaybackControlSendFrameIndex(stream, frameIndex);
      })
{
    // One thread keeps the acknowledgements of a stream in their order.
    m_Thread.setMaxThreadCount(1);
}

CFrameAckSender::~CFrameAckSender() { Stop(); }

void CFrameAckSender::Send(tuint32 stream, tuint32 frameIndex)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Pending[stream] = frameIndex;
    // The running job looks at the map again before it ends, so it picks this index up.
    if (m_bDraining)
        return;
    m_bDraining = true;
    m_Thread.start([this] { Drain(); });
}

void CFrameAckSender::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Pending.clear();
    }
    m_Thread.waitForDone();
}

void CFrameAckSender::Drain()
{
    for (;;) {
        std::map<tuint32, tuint32> batch;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_Pending.empty()) {
                m_bDraining = false;
                return;
            }
            // Sending from the swapped copy leaves the lock free, so Send does not wait for the
            // device.
            batch.swap(m_Pending);
        }
        for (const auto& ack : batch)
            m_Send(ack.first, ack.second);
    }
}
