// One simulated device: listens on a loopback port, greets every connection with its head
// packet, answers logins and dispatches other commands to handlers; it can drop its
// connections on request and report itself to a client's listening port.
#pragma once

#include "CSimDeviceConfig.h"
#include "CSimPacket.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace devsim {

class CSimSession;

// What the device saw of one login request.
struct CSimLoginRecord {
    uint32_t nodeType = 0;
    uint32_t nodeID = 0;
    std::string userName;
    bool emptyPassword = true;
    uint16_t localPort = 0;
    uint32_t localIP = 0; // as it came: network byte order
    unsigned char mac[6] = {};
    uint16_t peerPort = 0; // the client's port as the device sees the connection
    bool accepted = false;
    bool outgoing = false;
};

struct CSimStats {
    int connections = 0;  // accepted or opened so far
    int openSessions = 0;
    int logins = 0;       // login requests read, answered or not
    int loginsAccepted = 0;
    int loginsRefused = 0;
};

class CSimDevice
{
public:
    typedef std::function<void(CSimSession&, const CSimPacket&)> Handler;

    explicit CSimDevice(const CSimDeviceConfig& config);
    ~CSimDevice();
    CSimDevice(const CSimDevice&) = delete;
    CSimDevice& operator=(const CSimDevice&) = delete;

    // Listens on 127.0.0.1:port (0 = an ephemeral port). After Stop, Start(GetPort()) brings
    // the device back on the same port.
    bool Start(uint16_t port = 0);
    // Closes the listener and every connection, and waits for their threads.
    void Stop();
    uint16_t GetPort() const { return m_wPort; }
    bool IsRunning() const;

    // Drops every open connection; the listener stays.
    void DropConnections();
    // Automatic report: connects to address:port, sends the head with the report id and
    // serves the connection like an accepted one.
    bool ReportTo(const char* address, uint16_t port);

    CSimDeviceConfig GetConfig() const;
    void SetConfig(const CSimDeviceConfig& config);
    // Handler of a command id (replaces the built-in one for that id).
    void SetHandler(uint32_t command, Handler handler);

    std::vector<CSimLoginRecord> GetLogins() const;
    CSimStats GetStats() const;
    // Waits until the predicate holds for the statistics or the limit passes; returns it.
    bool WaitUntil(const std::function<bool(const CSimStats&)>& predicate,
                   std::chrono::milliseconds limit);

    // Called by sessions.
    void HandlePacket(CSimSession& session, const CSimPacket& packet);
    void OnSessionEnded();

    // The login reply document the device sends after the 108-byte record.
    std::string BuildReplyDocument() const;

private:
    void AcceptLoop();
    void AddSession(int fd, bool outgoing);
    void ReapFinished();
    void HandleLogin(CSimSession& session, const CSimPacket& packet);

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    CSimDeviceConfig m_Config;
    std::map<uint32_t, Handler> m_Handlers;
    std::vector<std::unique_ptr<CSimSession>> m_Sessions;
    std::vector<CSimLoginRecord> m_Logins;
    CSimStats m_Stats;

    uint16_t m_wPort;
    int m_ListenFd;
    int m_WakePipe[2];
    std::thread m_AcceptThread;
};

} // namespace devsim
