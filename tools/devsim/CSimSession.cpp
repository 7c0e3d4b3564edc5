/*
 * Serves one connection on its own thread: Run sends the head, collects received bytes, cuts
 * packets out of them and passes each to the device; answers go out through Reply. Streams write
 * to the same socket from other threads, so every write goes through WriteAll and its send lock. A
 * count of waiting replies lets them go ahead of stream batches. Shutdown makes a blocked thread
 * end, and the destructor joins it, so it must not run on the session's own thread.
 */
#include "CSimSession.h"

#include "CSimDevice.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

CSimSession::CSimSession(CSimDevice& device, int fd, bool outgoing)
    : m_Device(device), m_fd(fd), m_bOutgoing(outgoing), m_bFinished(false)
{
}

CSimSession::~CSimSession()
{
    // Wakes a recv that blocks the thread, or the join might not end. The descriptor is closed
    // only after the join, as its number could otherwise be given to a new connection while the
    // thread still uses it.
    Shutdown();
    if (m_Thread.joinable())
        m_Thread.join();
    close(m_fd);
}

void CSimSession::Start()
{
    m_Thread = std::thread(&CSimSession::Run, this);
}

void CSimSession::Shutdown()
{
    shutdown(m_fd, SHUT_RDWR);
}

uint16_t CSimSession::GetPeerPort() const
{
    sockaddr_in peer = {};
    socklen_t len = sizeof(peer);
    if (getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0)
        return 0;
    return ntohs(peer.sin_port);
}

bool CSimSession::NoteChannelTold(int channel, uint32_t nodeID)
{
    std::lock_guard<std::mutex> guard(m_ToldLock);
    // A channel not noted yet starts at 0 here, so its first nonzero id counts as new.
    uint32_t& told = m_ChannelsTold[channel];
    if (told == nodeID)
        return false;
    told = nodeID;
    return true;
}

uint32_t CSimSession::ChannelToldAs(int channel) const
{
    std::lock_guard<std::mutex> guard(m_ToldLock);
    auto it = m_ChannelsTold.find(channel);
    return it == m_ChannelsTold.end() ? 0 : it->second;
}

bool CSimSession::WriteAll(const unsigned char* data, size_t length)
{
    m_Device.WaitWhileSuspended();
    // Held until the last byte, since send may take only part of the data and another thread's
    // packet must not land in the middle.
    std::lock_guard<std::mutex> guard(m_SendLock);
    size_t sent = 0;
    while (sent < length) {
        ssize_t n = send(m_fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
    return true;
}

bool CSimSession::Send(const CSimPacket& packet)
{
    std::vector<unsigned char> bytes = packet.Encode();
    return WriteAll(bytes.data(), bytes.size());
}

bool CSimSession::SendPackets(const std::vector<unsigned char>& packets)
{
    {
        std::unique_lock<std::mutex> guard(m_ReplyLock);
        // The reply lock is let go before the write, so this is a preference, not a strict order:
        // a reply that arrives later may still go first.
        m_RepliesSent.wait(guard, [this] { return m_iRepliesWaiting == 0; });
    }
    return WriteAll(packets.data(), packets.size());
}

bool CSimSession::Reply(const CSimPacket& request, uint8_t kind, const void* data, size_t length)
{
    if (request.sequence == kNoReplySequence)
        return true; // the sender wants none
    CSimPacket reply;
    reply.command = request.command;
    reply.sequence = request.sequence;
    reply.kind = kind;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (bytes && length)
        reply.payload.assign(bytes, bytes + length);
    if (request.command == CMD_FRAME_INDEX && std::this_thread::get_id() == m_RunThread) {
        // Gathered; the batches wait for them as for any reply.
        if (m_Gathered.empty()) {
            // One count stands for the whole gathered run; FlushReplies takes it back once.
            std::lock_guard<std::mutex> guard(m_ReplyLock);
            ++m_iRepliesWaiting;
        }
        reply.AppendTo(m_Gathered);
        return true;
    }
    {
        std::lock_guard<std::mutex> guard(m_ReplyLock);
        ++m_iRepliesWaiting;
    }
    const bool sent = Send(reply);
    {
        // Taken back whether or not the write succeeded; otherwise SendPackets would wait for
        // good.
        std::lock_guard<std::mutex> guard(m_ReplyLock);
        --m_iRepliesWaiting;
    }
    m_RepliesSent.notify_all();
    return sent;
}

void CSimSession::FlushReplies()
{
    if (m_Gathered.empty())
        return;
    WriteAll(m_Gathered.data(), m_Gathered.size());
    m_Gathered.clear();
    {
        std::lock_guard<std::mutex> guard(m_ReplyLock);
        --m_iRepliesWaiting;
    }
    m_RepliesSent.notify_all();
}

bool CSimSession::ReplyError(const CSimPacket& request, uint32_t code)
{
    unsigned char payload[4];
    Put32(payload, code);
    return Reply(request, PACKET_FAILURE, payload, sizeof(payload));
}

bool CSimSession::SendHead(const CSimDeviceConfig& config)
{
    // The exchange comes last, so a call that the configuration holds back does not use up the one
    // head.
    if (!config.sendHead || config.silentHead || m_bHeadSent.exchange(true))
        return true;
    unsigned char head[kHeadLength] = {};
    Put32(head, config.headMagic);
    Put32(head + kHeadKindOffset, static_cast<uint32_t>(config.headKind));
    Put32(head + kHeadReportIDOffset, config.reportID);
    return WriteAll(head, sizeof(head));
}

void CSimSession::Run()
{
    m_RunThread = std::this_thread::get_id();
    std::vector<unsigned char> buffer;
    if (SendHead(m_Device.GetConfig())) {
        unsigned char chunk[16384];
        for (;;) {
            ssize_t n = recv(m_fd, chunk, sizeof(chunk), 0);
            // A suspended device sees neither the bytes nor the end before it goes on.
            m_Device.WaitWhileSuspended();
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            // A read may end inside a packet; the bytes of the unfinished one stay in buffer until
            // later reads complete it.
            buffer.insert(buffer.end(), chunk, chunk + n);
            CSimPacket packet;
            CSimPacket::ParseResult result;
            while ((result = CSimPacket::Take(buffer, packet)) == CSimPacket::PARSE_OK) {
                // Only the replies to acknowledgements are held back: another command's handler
                // may wait for a stream whose batches wait for the replies.
                if (packet.command != CMD_FRAME_INDEX)
                    FlushReplies();
                m_Device.HandlePacket(*this, packet);
            }
            FlushReplies();
            if (result == CSimPacket::PARSE_BAD)
                break;
        }
    }
    // The peer sees the end now, though the descriptor stays open until the destructor.
    shutdown(m_fd, SHUT_RDWR);
    m_bFinished = true;
    m_Device.OnSessionEnded(*this);
}

} // namespace devsim
