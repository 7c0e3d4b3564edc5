// Keeps a simulated device reported to a client's automatic-report listener, as a device set
// to report itself does: it connects, and connects again whenever the connection is gone,
// trying once every period. One thread, stopped and joined by the destructor.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace devsim {

class CSimDevice;

class CSimReporter
{
public:
    CSimReporter(CSimDevice& device, const std::string& address, uint16_t port,
                 std::chrono::milliseconds period = std::chrono::milliseconds(3000));
    ~CSimReporter();
    CSimReporter(const CSimReporter&) = delete;
    CSimReporter& operator=(const CSimReporter&) = delete;

private:
    void Run();

    CSimDevice& m_Device;
    const std::string m_strAddress;
    const uint16_t m_wPort;
    const std::chrono::milliseconds m_Period;
    std::mutex m_Lock;
    std::condition_variable m_Stop;
    bool m_bStopping = false;
    std::thread m_Thread;
};

} // namespace devsim
