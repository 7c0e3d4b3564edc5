/*
 * Runs a thread that checks at once, and then once a period, whether the device has a report
 * session, and asks for one if not.
 */
#include "CSimReporter.h"

#include "CSimDevice.h"

namespace devsim {

CSimReporter::CSimReporter(CSimDevice& device, const std::string& address, uint16_t port,
                           std::chrono::milliseconds period)
    : m_Device(device), m_strAddress(address), m_wPort(port), m_Period(period)
{
    m_Thread = std::thread(&CSimReporter::Run, this);
}

CSimReporter::~CSimReporter()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_bStopping = true;
    }
    m_Stop.notify_all();
    m_Thread.join();
}

void CSimReporter::Run()
{
    std::unique_lock<std::mutex> guard(m_Lock);
    while (!m_bStopping) {
        // The device is called without the lock, so the destructor can set the flag meanwhile; the
        // wait below then returns at once.
        guard.unlock();
        if (!m_Device.HasReportSession())
            m_Device.ReportTo(m_strAddress.c_str(), m_wPort);
        guard.lock();
        m_Stop.wait_for(guard, m_Period, [this] { return m_bStopping; });
    }
}

} // namespace devsim
