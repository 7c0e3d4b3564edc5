// A simulated device that stops as it reads a device save, before it answers, and stores the
// save once it goes on: the save has reached it however slowly the program sent it. While it is
// stopped the transport can be made to give its silent connection up after a second, not ten.
// Whatever ends the test, the device goes on and the transport's limits are the program's again
// before the device's own handler is put back.
#pragma once

#include "CSimDevice.h"
#include "CSimScopedHandler.h"
#include "CSimSession.h"
#include "Courier.h"

namespace e2e {

class StoppedOnSave
{
public:
    static const unsigned int DEVICE_SAVE = 0x904;

    explicit StoppedOnSave(devsim::CSimDevice& sim)
        : m_Sim(sim), m_Apply(sim.GetHandler(DEVICE_SAVE)),
          m_Stop(sim, DEVICE_SAVE, [this](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
              m_Sim.Suspend();
              m_Sim.WaitWhileSuspended();
              m_Apply(session, packet);
          })
    {
    }
    ~StoppedOnSave()
    {
        NormalSilence();
        m_Sim.Continue();
    }
    StoppedOnSave(const StoppedOnSave&) = delete;
    StoppedOnSave& operator=(const StoppedOnSave&) = delete;

    static void ShortSilence() { COURIER_SetSilenceLimits(100, 1000); }
    static void NormalSilence() { COURIER_SetSilenceLimits(4000, 10000); }

private:
    devsim::CSimDevice& m_Sim;
    const devsim::CSimDevice::Handler m_Apply;
    devsim::CSimScopedHandler m_Stop;
};

} // namespace e2e
