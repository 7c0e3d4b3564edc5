// One connection of a simulated device: sends the head, then reads packets and hands requests
// to the device's command handlers. Runs one thread; owned by its device.
#pragma once

#include "CSimDeviceConfig.h"
#include "CSimPacket.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace devsim {

class CSimDevice;

class CSimSession
{
public:
    // Takes ownership of fd. outgoing: the device opened the connection (automatic report).
    CSimSession(CSimDevice& device, int fd, bool outgoing);
    ~CSimSession();
    CSimSession(const CSimSession&) = delete;
    CSimSession& operator=(const CSimSession&) = delete;

    void Start();
    // Drops the connection; the thread ends soon after.
    void Shutdown();
    bool IsFinished() const { return m_bFinished; }
    bool IsOutgoing() const { return m_bOutgoing; }
    // Set once a login on this connection was accepted: notices go to such connections.
    void SetLoggedIn() { m_bLoggedIn = true; }
    bool IsLoggedIn() const { return m_bLoggedIn; }
    // The code the device refused this session's last login with; 0 when none was refused.
    void SetLoginRefusal(uint32_t code) { m_nLoginRefusal = code; }
    uint32_t LoginRefusal() const { return m_nLoginRefusal; }
    // The port the other side uses for this connection.
    uint16_t GetPeerPort() const;
    // Notes that this connection was told a channel's streams under the node id it named;
    // false when it already was under that id. The notes end with the connection.
    bool NoteChannelTold(int channel, uint32_t nodeID);
    // The node id this connection last named the channel by (and was told its streams under);
    // 0 when it never named the channel.
    uint32_t ChannelToldAs(int channel) const;

    // Writes a whole packet; false when the connection is gone.
    bool Send(const CSimPacket& packet);
    // Writes bytes holding whole packets only, in one go (an unpaced stream's batch); false
    // when the connection is gone. Replies waiting to be written go first.
    bool SendPackets(const std::vector<unsigned char>& packets);
    // A reply to request with the given kind and payload (none to a request that wants none).
    bool Reply(const CSimPacket& request, uint8_t kind, const void* data, size_t length);
    bool ReplyError(const CSimPacket& request, uint32_t code);
    // Sends the head as the configuration says, once per connection: a head kept back by
    // silentHead goes when called again with it cleared.
    bool SendHead(const CSimDeviceConfig& config);

private:
    void Run();
    bool WriteAll(const unsigned char* data, size_t length);
    // Writes the gathered replies in one go (session thread).
    void FlushReplies();

    CSimDevice& m_Device;
    int m_fd;
    bool m_bOutgoing;
    std::atomic<bool> m_bFinished;
    std::atomic<bool> m_bLoggedIn{false};
    std::atomic<uint32_t> m_nLoginRefusal{0};
    std::atomic<bool> m_bHeadSent{false};
    mutable std::mutex m_ToldLock; // taken last
    std::map<int, uint32_t> m_ChannelsTold;
    std::mutex m_SendLock;
    // Replies waiting for the send lock: the batches of unpaced streams wait for them, so that
    // the session's thread (which handles every command of the connection in turn) is not held
    // up behind the streams' data, each start of a download behind those already running.
    std::mutex m_ReplyLock;
    std::condition_variable m_RepliesSent;
    int m_iRepliesWaiting = 0;
    // Session thread only: the replies to the acknowledgements of one read, written together
    // once the read is handled (a download acknowledges every tenth frame).
    std::vector<unsigned char> m_Gathered;
    std::thread::id m_RunThread;
    std::thread m_Thread;
};

} // namespace devsim
