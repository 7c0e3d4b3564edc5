// One command of a device held for a test: each request of it waits until the test lets it go,
// then is answered by the handler given (by default the one the device had). The end lets every
// request go and puts the device's handler back once no call of this one is running, so a test
// that fails while a request is held neither hangs nor leaves a call behind.
#pragma once

#include "CSimScopedHandler.h"

#include <condition_variable>
#include <mutex>

namespace devsim {

class CSimHeldCommand
{
public:
    CSimHeldCommand(CSimDevice& device, uint32_t command, CSimDevice::Handler answer = nullptr);
    ~CSimHeldCommand();
    CSimHeldCommand(const CSimHeldCommand&) = delete;
    CSimHeldCommand& operator=(const CSimHeldCommand&) = delete;

    // Whether a request of the command has come.
    bool Asked() const;
    // Lets the held requests, and every later one, go on to their answer.
    void LetGo();
    // Lets go and puts the device's handler back now; later calls do nothing.
    void Restore();

private:
    void Hold(CSimSession& session, const CSimPacket& packet);

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_bAsked = false;
    bool m_bLetGo = false;
    CSimDevice::Handler m_Answer;
    // Last: it ends first, waiting for the calls still running.
    CSimScopedHandler m_Scope;
};

} // namespace devsim
