#pragma once
// Sends the frame acknowledgements that pace a device playback from a thread of its own, so the
// thread that shows the frames never waits for the device connection. An acknowledgement counts
// for every frame before it: of the ones of a stream not sent yet, only the newest goes.
#include "BaseTypes.h"

#include <QThreadPool>

#include <functional>
#include <map>
#include <mutex>

class CFrameAckSender
{
public:
    using SendFunction = std::function<void(tuint32 stream, tuint32 frameIndex)>;

    // By default an acknowledgement goes to the device SDK's playback stream.
    explicit CFrameAckSender(SendFunction send = SendFunction());
    ~CFrameAckSender();

    CFrameAckSender(const CFrameAckSender&) = delete;
    CFrameAckSender& operator=(const CFrameAckSender&) = delete;

    void Send(tuint32 stream, tuint32 frameIndex);
    // Drops what is not sent yet and waits for the send under way.
    void Stop();

private:
    void Drain();

    SendFunction m_Send;
    std::mutex m_Lock;
    std::map<tuint32, tuint32> m_Pending;
    bool m_bDraining = false;
    QThreadPool m_Thread;
};
