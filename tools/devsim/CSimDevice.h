// One simulated device: listens on a loopback port, greets every connection with its head
// packet, answers logins and dispatches other commands to handlers; it can drop its
// connections on request and report itself to a client's listening port.
#pragma once

#include "CSimDeviceConfig.h"
#include "CSimLiveShares.h"
#include "CSimPacket.h"
#include "CSimRecordings.h"
#include "CSimStreamTask.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace devsim {

class CSimCommandSet;
class CSimPlaybackCommands;
class CSimConfigCommands;
class CSimSession;

// A request the device received: its command, the task GUID and target of its extension (zeros
// without one) and its payload.
struct CSimRequest {
    uint32_t command = 0;
    unsigned char task[16] = {};
    uint32_t target = 0;
    std::vector<unsigned char> payload;
};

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
    // As a process stopped with SIGSTOP and continued: while suspended nothing is read,
    // answered, sent or accepted, and the connections stay open (the kernel still takes the
    // peer's bytes); Continue lets everything go on where it stood.
    void Suspend();
    void Continue();
    bool IsSuspended() const;
    // Sessions and stream threads call it before they read a packet or send: returns at once
    // unless the device is suspended.
    void WaitWhileSuspended() const;
    // Clears silentHead: the connections that opened meanwhile get their head now.
    void SendKeptHeads();
    // Automatic report: connects to address:port, sends the head with the report id and
    // serves the connection like an accepted one.
    bool ReportTo(const char* address, uint16_t port);

    CSimDeviceConfig GetConfig() const;
    void SetConfig(const CSimDeviceConfig& config);
    // Handler of a command id (replaces the built-in one for that id), and the one installed.
    // A call of the replaced handler may still be running when SetHandler returns.
    void SetHandler(uint32_t command, Handler handler);
    Handler GetHandler(uint32_t command) const;
    // As SetHandler, but returns (with the replaced handler) only once no call of this or any
    // earlier handler of the command is running. A handler must not replace its own command's
    // handler: it would wait for itself.
    Handler ReplaceHandler(uint32_t command, Handler handler);
    // The device's configuration document and what it knows of the client's channels.
    CSimConfigCommands& ConfigCommands() { return *m_ConfigCommands; }
    // Whether a connection the device opened itself (automatic report) is up.
    bool HasReportSession() const;

    std::vector<CSimLoginRecord> GetLogins() const;
    CSimStats GetStats() const;
    // Waits until the predicate holds for the statistics or the limit passes; returns it.
    bool WaitUntil(const std::function<bool(const CSimStats&)>& predicate,
                   std::chrono::milliseconds limit);

    // Requests received so far, of one command (0: all), in order of arrival.
    std::vector<CSimRequest> GetRequests(uint32_t command) const;
    // Waits until count requests of the command have arrived or the limit passes.
    bool WaitForRequests(uint32_t command, size_t count, std::chrono::milliseconds limit);
    void ClearRequests();

    // A request packet that wants no reply, to every logged-in connection (task GUID in the
    // extension when given); the number of connections it went to.
    int SendNotice(uint32_t command, const unsigned char* task,
                   const std::vector<unsigned char>& payload);
    // A notice without task to each logged-in connection for which payloadFor gives a payload
    // (returns true); the number of connections it went to. payloadFor runs under the device
    // lock: it may read the session, never call the device.
    typedef std::function<bool(const CSimSession&, std::vector<unsigned char>&)> PayloadFor;
    int SendNoticeEach(uint32_t command, const PayloadFor& payloadFor);
    // Device notices built from their byte layouts.
    int NotifyChannelNames(const std::vector<std::pair<uint32_t, std::string>>& names,
                           uint8_t firstIndex, uint32_t deviceNodeID);
    int NotifyAlarm(uint32_t value, uint8_t kind, uint8_t index, uint8_t state);
    int NotifyRecordState(uint32_t nodeID, uint8_t state);
    // Ends a running stream task with the given end command and code.
    bool EndTask(const unsigned char* task, uint32_t endCommand, uint32_t code);

    // Stream tasks, by task GUID.
    void StartTask(CSimSession& session, const CSimStreamSpec& spec);
    bool StopTask(const unsigned char* task);
    bool PauseTask(const unsigned char* task, bool paused);
    bool KeyFramesOnly(const unsigned char* task, bool on);
    bool AcknowledgeTask(const unsigned char* task, uint32_t sendIndex);
    size_t RunningTasks() const;
    // Blocks sent by every task so far, ended ones included.
    uint64_t BlocksSent() const;
    std::shared_ptr<const CSimClip> GetClip(uint8_t streamType) const;
    std::shared_ptr<const CSimClip> GetResizedClip() const;
    // What searches find and playbacks send, by channel index.
    CSimRecordings& Recordings() { return m_Recordings; }

    // Called by sessions.
    void HandlePacket(CSimSession& session, const CSimPacket& packet);
    void OnSessionEnded(CSimSession& session);

    // The login reply document the device sends after the 108-byte record.
    std::string BuildReplyDocument() const;

private:
    void AcceptLoop();
    void AddSession(int fd, bool outgoing);
    void ReapFinished();
    void HandleLogin(CSimSession& session, const CSimPacket& packet);
    void Record(const CSimPacket& packet);
    void EndCall(uint32_t command, uint64_t serial);
    // Stops the tasks of one session (all when null); joins their threads.
    void StopTasks(const CSimSession* session);

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    CSimDeviceConfig m_Config;
    struct InstalledHandler {
        Handler handler;
        uint64_t serial = 0; // new with every handler installed
    };
    std::map<uint32_t, InstalledHandler> m_Handlers;
    uint64_t m_NextHandlerSerial = 1;
    // Calls running, by command and handler serial.
    std::map<std::pair<uint32_t, uint64_t>, int> m_RunningCalls;
    std::condition_variable m_CallEnded;
    std::vector<std::unique_ptr<CSimSession>> m_Sessions;
    std::vector<CSimLoginRecord> m_Logins;
    CSimStats m_Stats;

    std::vector<CSimRequest> m_Requests;
    std::shared_ptr<const CSimClip> m_ClipH264;
    std::shared_ptr<const CSimClip> m_ClipH265;
    std::shared_ptr<const CSimClip> m_ClipResized;

    // Before the tasks, whose schedules read it.
    CSimRecordings m_Recordings;
    mutable std::mutex m_TaskLock; // after m_Lock when both are held
    std::map<std::string, std::unique_ptr<CSimStreamTask>> m_Tasks;
    CSimLiveShares m_LiveShares; // under the task lock
    uint64_t m_EndedBlocks = 0;
    std::unique_ptr<CSimCommandSet> m_Commands;
    std::unique_ptr<CSimPlaybackCommands> m_Playback;
    std::unique_ptr<CSimConfigCommands> m_ConfigCommands;

    mutable std::mutex m_SuspendLock; // taken alone
    mutable std::condition_variable m_Continued;
    bool m_bSuspended = false;

    uint16_t m_wPort;
    int m_ListenFd;
    int m_WakePipe[2];
    std::thread m_AcceptThread;
};

} // namespace devsim
