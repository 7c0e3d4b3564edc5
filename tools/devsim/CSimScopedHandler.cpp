#include "CSimScopedHandler.h"

namespace devsim {

CSimScopedHandler::CSimScopedHandler(CSimDevice& device, uint32_t command,
                                     CSimDevice::Handler handler)
    : m_Device(device), m_Command(command), m_Previous(device.GetHandler(command))
{
    // Not ReplaceHandler: the handler found may be one that waits for the test.
    m_Device.SetHandler(command, std::move(handler));
}

CSimScopedHandler::~CSimScopedHandler()
{
    Restore();
}

void CSimScopedHandler::Restore()
{
    if (m_bRestored)
        return;
    m_bRestored = true;
    m_Device.ReplaceHandler(m_Command, std::move(m_Previous));
}

} // namespace devsim
