// A device connection owned by the transport: it sends commands through cloned processors,
// reads the device's packets on its own reader thread and dispatches them, keeps the device's
// running tasks, and reports its connection state. Nodes are reference-counted by key
// (AddReference / DecReference); the last reference deletes the node.
//
// Threads: one reader thread per node delivers replies, device requests and the end of the
// connection (processor hooks and observers run there). Commands may be sent from any thread.
//
// The first four virtual slots (the two destructors, Login, Close) are shared with the SDK.
#pragma once

#include "courier_global.h"

#include "CourierDefine.h"
#include "Interlocked.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <thread>
#include <unordered_map>
#include <vector>

class CCmdProcObject;
class CCmdProcParam;
class CCmdProcParameter;
class CCourierManager;

class COURIER_API CNetNode
{
public:
    virtual ~CNetNode();
    // Sends the login request (command 0x101) through the node's login processor. The outcome
    // arrives later in the holder: ok flag, reply bytes, then its event is set. False when the
    // request could not be sent. The login request is never logged.
    virtual bool Login(const _ulmo_net_login_info& request, CCmdProcParameter* holder);
    // Drops the connection. Returns at once; the reader thread fails the pending commands,
    // completes the running tasks, removes the node from the registry and reports it gone.
    virtual void Close();

    CNetNode(const CNetNode&) = delete;
    CNetNode& operator=(const CNetNode&) = delete;

    tuint32 GetNodeID() const { return m_Info.dwNodeID; }
    tuint32 GetNodeType() const { return m_Info.dwNodeType; }
    const NET_NODE_INFO& GetNodeInfo() const { return m_Info; }
    const std::vector<tuint32>& GetChannelIDs() const { return m_ChannelIDs; }
    bool IsConnected() const { return m_bAlive; }
    bool IsLoggedIn() const { return m_bAlive && m_ConnectState != 0; }
    bool GetPeerIP(sockaddr_in& address) const;

    // Clones the processor registered for the command and the node's type and runs its
    // ExecuteCommand. Non-zero when the command was sent. A command that waits for a reply
    // stays open until the reply, the wait limit or the end of the connection.
    int ExecuteCommand(_ulmo_net_protocol_def_ command, const CCmdProcParam* param);
    // The same, then waits for the outcome: true for a success reply. A dropped connection or
    // the wait limit (COURIER_SetCommandWaitLimit) ends the wait with false. Never call it on
    // the transport's own threads (it returns false there without sending).
    bool ExecuteCommandWaitForResult(_ulmo_net_protocol_def_ command, const CCmdProcParam* param);

    void AddReference(int key);
    // Drops one reference recorded under key (none recorded: nothing happens).
    void DecReference(int key);

    // Task life cycle, called by processors. A started task is kept until its end is reported;
    // when the connection ends first, the transport completes it through the starting
    // processor's complete command.
    void OnStreamTaskStarted(GUID task, tuint64* streamHandle);
    void OnStreamTaskEnded(GUID task);
    void OnPlaybackTaskStarted(GUID task);
    void OnPlaybackTaskEnded(GUID task);
    bool HasTask(const GUID& task) const;
    size_t GetTaskCount() const;
    tuint64 GetTaskStreamHandle(const GUID& task) const;

    // Command sink: processors report here the bytes they handed over and the commands sent;
    // the node only counts them.
    void Deliver(CCmdProcObject* processor, const void* data, unsigned int length);
    void OnCommandSent(int reserved);
    tuint64 GetDeliveredBytes() const { return m_DeliveredBytes; }
    tuint64 GetSentCommandCount() const { return m_SentCommands; }

    // 1 once the node is logged in, 0 before and after: the peer address may be shown.
    Interlocked m_ConnectState;

private:
    friend class CCourierManager;
    friend class CCmdProcObject;

    struct Command {
        CCmdProcObject* proc = nullptr;
        CCmdProcParameter* waiter = nullptr;
        tuint32 sequence = COURIER_DEFINE::NO_REPLY_SEQUENCE;
        bool awaiting = false;
        bool replied = false;
        bool done = false;
        bool ok = false;
        bool expires = true;
        // The clone serves a request the device sent (not one of the client's commands).
        bool incoming = false;
        // Set while the processor's ExecuteCommand runs on the sending thread: the reader
        // leaves the processor alone until then.
        bool executing = true;
        // Set while the reader runs the processor's reply hooks: whoever settles the command
        // meanwhile leaves the processor to the reader, which finishes it after the hooks.
        bool replying = false;
        bool finishAfterReply = false;
        // Threads waiting in m_Changed for this command; only their commands wake it (a
        // stream's packets are commands no one waits for).
        int waiters = 0;
        std::thread::id executor;
        std::chrono::steady_clock::time_point deadline;
    };
    struct Task {
        GUID guid;
        tuint32 startCommand;
        tuint64 streamHandle;
        bool playback;
    };

    CNetNode(CCourierManager& manager, const NET_NODE_INFO& info, int fd,
             const unsigned int* channelIDs, int count);
    void StartReader();

    std::shared_ptr<Command> Begin(CCmdProcObject* proc, CCmdProcParameter* waiter,
                                   bool expires, bool incoming = false);
    int Run(const std::shared_ptr<Command>& command, const CCmdProcParam* param);
    void EndExecution(const std::shared_ptr<Command>& command);
    // Waits (lock held) until no other thread is inside the command's processor.
    void WaitIdle(std::unique_lock<std::mutex>& guard, const std::shared_ptr<Command>& command);
    // Ends a command that is not waiting for a reply any more (or never was).
    void EndIfSettled(const std::shared_ptr<Command>& command, bool sent);
    void Finish(const std::shared_ptr<Command>& command);
    std::shared_ptr<Command> FindCommand(const CCmdProcObject* proc);

    // Called from CCmdProcObject.
    bool WritePacket(CCmdProcObject* proc, _ulmo_pack_cmd& head, const _ulmo_pack_cmd_extend* ext,
                     const void* data, unsigned int length, bool expectReply);
    void OnProcessorReplied(CCmdProcObject* proc, bool ok, bool finish);
    void AttachWaiter(CCmdProcObject* proc, CCmdProcParameter* waiter);
    // Names the task a processor's command starts, under the lock the reader thread takes
    // when it looks a started task's processor up.
    void SetTaskGUID(CCmdProcObject* proc, const GUID& task);

    // Writes all bytes (send lock held), waiting at most the send limit for room.
    bool SendAll(const unsigned char* data, size_t length);
    // Reader thread: writes the packets it wrote while handling a read; false (and the
    // connection closed) when they could not be written.
    bool FlushOutgoing();

    void ReaderMain();
    // Reader thread: false once nothing has arrived for the silence limit; sends a keep-alive
    // after a quiet keep-alive period.
    bool KeepAlive();
    void SendKeepAlive();
    // Reads what the socket holds into buffer (its first filled bytes hold the start of a
    // packet not yet whole) and handles every whole packet; false once the connection ends.
    bool ReadPackets(std::vector<unsigned char>& buffer, size_t& filled);
    // Handles the whole packets at the front of the buffer and moves the rest to its start.
    bool HandleBuffered(std::vector<unsigned char>& buffer, size_t& filled);
    bool HandlePacket(const unsigned char* packet, tuint32 length);
    void HandleReply(const _ulmo_pack_cmd& head, const unsigned char* payload, tuint32 length);
    void HandleRequest(const _ulmo_pack_cmd& head, const _ulmo_pack_cmd_extend* ext,
                       const unsigned char* payload, tuint32 length);
    void ExpireCommands();
    void FailCommand(const std::shared_ptr<Command>& command, bool noConnection);
    void HandleLoss();
    void CompleteTasks();
    void SetLoggedIn();

    CCourierManager& m_Manager;
    NET_NODE_INFO m_Info;
    std::vector<tuint32> m_ChannelIDs;
    int m_fd;
    std::atomic<bool> m_bAlive;
    std::thread m_Reader;

    mutable std::mutex m_Lock; // commands, tasks, references
    std::condition_variable m_Changed;
    // Hashed: a download keeps a few hundred acknowledgements open, and every packet of its
    // stream is a command that comes and goes.
    std::unordered_map<const CCmdProcObject*, std::shared_ptr<Command>> m_Commands;
    std::unordered_map<tuint32, std::shared_ptr<Command>> m_BySequence;
    tuint32 m_dwNextSequence;
    std::vector<Task> m_Tasks;
    std::map<int, int> m_References;
    int m_iReferenceTotal;

    std::mutex m_SendLock;
    // Reader thread only: when bytes last arrived and when a keep-alive last went out.
    std::chrono::steady_clock::time_point m_LastArrival;
    std::chrono::steady_clock::time_point m_LastKeepAlive;
    // Reader thread only: its packets not yet written.
    std::vector<unsigned char> m_Outgoing;
    std::atomic<tuint64> m_DeliveredBytes;
    std::atomic<tuint64> m_SentCommands;
};
