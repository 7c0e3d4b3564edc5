/*
 * Parks the calls of one device command on a condition variable until the test releases them. Hold
 * notes that a request has come and sleeps; LetGo sets a flag that is never cleared, so later
 * requests pass straight through to m_Answer.
 */
#include "CSimHeldCommand.h"

namespace devsim {

// m_Answer is declared before m_Scope, so the device's own handler is fetched before Hold is put
// in its place.
CSimHeldCommand::CSimHeldCommand(CSimDevice& device, uint32_t command, CSimDevice::Handler answer)
    : m_Answer(answer ? std::move(answer) : device.GetHandler(command)),
      m_Scope(device, command, [this](CSimSession& session, const CSimPacket& packet) { Hold(session, packet); })
{
}

CSimHeldCommand::~CSimHeldCommand()
{
    // Before the scope waits for the calls: none may still be held then.
    LetGo();
}

bool CSimHeldCommand::Asked() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_bAsked;
}

void CSimHeldCommand::LetGo()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bLetGo = true;
    m_Changed.notify_all();
}

void CSimHeldCommand::Restore()
{
    LetGo();
    m_Scope.Restore();
}

void CSimHeldCommand::Hold(CSimSession& session, const CSimPacket& packet)
{
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        m_bAsked = true;
        m_Changed.notify_all();
        m_Changed.wait(guard, [this] { return m_bLetGo; });
    }
    // Runs with m_Lock released, so a slow answer blocks neither Asked nor other held requests.
    if (m_Answer)
        m_Answer(session, packet);
}

} // namespace devsim
