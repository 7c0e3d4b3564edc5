// A handler of one command for the life of this object, in place of the one the device had.
// The destructor puts that one back and returns only once no call of this handler (nor of one
// set for the command before it) is running, so the handler may use whatever was made before
// this object and after the device: declare it after them. A handler that waits for the test
// must have been let go by then; one that keeps all it uses alive itself needs no scope.
#pragma once

#include "CSimDevice.h"

namespace devsim {

class CSimScopedHandler
{
public:
    CSimScopedHandler(CSimDevice& device, uint32_t command, CSimDevice::Handler handler);
    ~CSimScopedHandler();
    CSimScopedHandler(const CSimScopedHandler&) = delete;
    CSimScopedHandler& operator=(const CSimScopedHandler&) = delete;

    // Puts the earlier handler back now, as the destructor would; later calls do nothing.
    void Restore();

private:
    CSimDevice& m_Device;
    uint32_t m_Command;
    CSimDevice::Handler m_Previous;
    bool m_bRestored = false;
};

} // namespace devsim
