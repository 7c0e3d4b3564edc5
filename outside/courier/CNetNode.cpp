#include "CNetNode.h"

#include "CCmProcParamAlarmInfo.h"
#include "CCmProcParamDevRecordInfo.h"
#include "CCmdProcObject.h"
#include "CCmdProcParam.h"
#include "CCmdProcParamNotice.h"
#include "CCmdProcParameter.h"
#include "CCourierManager.h"
#include "CLoginCmdProcBase.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kHeadLength = static_cast<int>(sizeof(_ulmo_pack_cmd));
const int kPollPeriodMs = 200; // how often the reader looks at expired commands
const int kSendLimitMs = 10000;
// One read takes many frames; a pass reads at most this many times before expiry and the
// keep-alive get their turn.
const size_t kReadSize = 256 * 1024;
const int kReadsPerPass = 16;
// Past this, a buffer that grew for a large packet is given back once it is handled.
const size_t kKeptBufferSize = 4 * kReadSize;

// The node whose reader thread runs on this thread (ExecuteCommandWaitForResult refuses to
// wait there: the reply would never be read).
thread_local const CNetNode* t_readerOf = nullptr;

// Copies a fixed text field of the same width, always terminated.
void CopyText(char* dst, size_t size, const char* src)
{
    size_t len = strnlen(src, size - 1);
    std::memcpy(dst, src, len);
    std::memset(dst + len, 0, size - len);
}

} // namespace

CNetNode::CNetNode(CCourierManager& manager, const NET_NODE_INFO& info, int fd,
                   const unsigned int* channelIDs, int count)
    : m_Manager(manager), m_fd(fd), m_bAlive(true), m_dwNextSequence(1),
      m_iReferenceTotal(0), m_DeliveredBytes(0), m_SentCommands(0)
{
    m_Info.dwNodeID = info.dwNodeID;
    m_Info.dwNodeType = info.dwNodeType;
    m_Info.dwSocket = info.dwSocket;
    m_Info.byFlag = info.byFlag;
    CopyText(m_Info.szName, sizeof(m_Info.szName), info.szName);
    CopyText(m_Info.szAddress, sizeof(m_Info.szAddress), info.szAddress);
    CopyText(m_Info.szUserName, sizeof(m_Info.szUserName), info.szUserName);
    CopyText(m_Info.szPassword, sizeof(m_Info.szPassword), info.szPassword);
    m_Info.wPort = info.wPort;
    for (int i = 0; channelIDs && i < count; ++i)
        m_ChannelIDs.push_back(channelIDs[i]);
    m_References[COURIER_DEFINE::REF_KEY_REGISTRY] = 1;
    m_References[COURIER_DEFINE::REF_KEY_LOGIN] = 1;
    m_References[COURIER_DEFINE::REF_KEY_READER] = 1;
    m_iReferenceTotal = 3;
}

CNetNode::~CNetNode()
{
    if (m_Reader.joinable()) {
        if (m_Reader.get_id() == std::this_thread::get_id())
            m_Reader.detach(); // the reader dropped the last reference on its way out
        else
            m_Reader.join();
    }
    if (m_fd >= 0)
        close(m_fd);
    // The reader settles every command before it lets go; this only guards a node whose reader
    // never ran.
    for (auto& entry : m_Commands) {
        delete entry.second->proc;
        if (entry.second->waiter)
            entry.second->waiter->Release();
    }
    std::memset(m_Info.szPassword, 0, sizeof(m_Info.szPassword));
}

void CNetNode::StartReader()
{
    m_LastArrival = m_LastKeepAlive = std::chrono::steady_clock::now();
    m_Reader = std::thread(&CNetNode::ReaderMain, this);
}

bool CNetNode::GetPeerIP(sockaddr_in& address) const
{
    sockaddr_in a = {};
    socklen_t len = sizeof(a);
    if (getpeername(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET)
        return false;
    address = a;
    return true;
}

void CNetNode::AddReference(int key)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    ++m_References[key];
    ++m_iReferenceTotal;
}

void CNetNode::DecReference(int key)
{
    bool last = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto it = m_References.find(key);
        if (it == m_References.end())
            return;
        if (--it->second == 0)
            m_References.erase(it);
        last = --m_iReferenceTotal == 0;
    }
    if (last)
        delete this;
}

bool CNetNode::Login(const _ulmo_net_login_info& request, CCmdProcParameter* holder)
{
    if (!m_bAlive)
        return false;
    CCmdProcObject* proc = m_Manager.CloneProcessor(m_Info.dwNodeType, COURIER_DEFINE::CMD_LOGIN);
    CLoginCmdProcBase* login = dynamic_cast<CLoginCmdProcBase*>(proc);
    if (!login) {
        delete proc;
        login = new CLoginCmdProcBase(COURIER_DEFINE::CMD_LOGIN, 1);
    }
    login->m_pNetNode = this;
    login->OnConnectCmdProc();
    CCmdProcParam param;
    param.SetDataCopy(&request, sizeof(request));
    param.m_pWaiter = holder;
    // The login waits as long as the SDK's own time limit allows: it never expires here.
    std::shared_ptr<Command> command = Begin(login, holder, false);
    int sent = Run(command, &param);
    std::memset(param.m_pData, 0, param.m_dwLength); // the copy holds the password
    return sent != 0;
}

void CNetNode::Close()
{
    m_bAlive = false;
    shutdown(m_fd, SHUT_RDWR);
}

std::shared_ptr<CNetNode::Command> CNetNode::Begin(CCmdProcObject* proc,
                                                   CCmdProcParameter* waiter, bool expires,
                                                   bool incoming)
{
    auto command = std::make_shared<Command>();
    command->proc = proc;
    command->expires = expires;
    command->incoming = incoming;
    command->deadline = std::chrono::steady_clock::now() + m_Manager.GetWaitLimit();
    command->executor = std::this_thread::get_id();
    proc->m_pNetNode = this;
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Commands[proc] = command;
    if (waiter) {
        waiter->AddRef();
        command->waiter = waiter;
        proc->m_pWaiter = waiter;
    }
    return command;
}

int CNetNode::Run(const std::shared_ptr<Command>& command, const CCmdProcParam* param)
{
    int result = command->proc->ExecuteCommand(param);
    EndExecution(command);
    EndIfSettled(command, result != 0);
    return result;
}

void CNetNode::EndExecution(const std::shared_ptr<Command>& command)
{
    bool waited;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        command->executing = false;
        waited = command->waiters > 0;
    }
    if (waited)
        m_Changed.notify_all();
}

void CNetNode::WaitIdle(std::unique_lock<std::mutex>& guard, const std::shared_ptr<Command>& command)
{
    if (command->executor == std::this_thread::get_id())
        return;
    ++command->waiters;
    m_Changed.wait(guard, [&command] { return !command->executing; });
    --command->waiters;
}

void CNetNode::EndIfSettled(const std::shared_ptr<Command>& command, bool sent)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (command->done)
            return;
        if (sent && command->awaiting)
            return; // the reply, the wait limit or the end of the connection settles it
        command->ok = sent && !command->replied ? true : command->ok;
        if (!sent) {
            command->ok = false;
            if (command->waiter)
                command->waiter->m_bSucceeded = 0;
        }
    }
    Finish(command);
}

void CNetNode::Finish(const std::shared_ptr<Command>& command)
{
    CCmdProcObject* proc = nullptr;
    CCmdProcParameter* waiter = nullptr;
    bool waited;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (command->done)
            return;
        if (command->replying) {
            command->finishAfterReply = true;
            return;
        }
        command->done = true;
        m_Commands.erase(command->proc);
        if (command->awaiting)
            m_BySequence.erase(command->sequence);
        proc = command->proc;
        waiter = command->waiter;
        command->proc = nullptr;
        command->waiter = nullptr;
        waited = command->waiters > 0;
    }
    if (waited)
        m_Changed.notify_all();
    delete proc;
    if (waiter)
        waiter->Release();
}

std::shared_ptr<CNetNode::Command> CNetNode::FindCommand(const CCmdProcObject* proc)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    auto it = m_Commands.find(proc);
    return it == m_Commands.end() ? nullptr : it->second;
}

int CNetNode::ExecuteCommand(_ulmo_net_protocol_def_ command, const CCmdProcParam* param)
{
    if (!m_bAlive)
        return 0;
    CCmdProcObject* proc = m_Manager.CloneProcessor(m_Info.dwNodeType, command);
    if (!proc)
        return 0;
    std::shared_ptr<Command> entry = Begin(proc, param ? param->m_pWaiter : nullptr, true);
    return Run(entry, param);
}

bool CNetNode::ExecuteCommandWaitForResult(_ulmo_net_protocol_def_ command,
                                           const CCmdProcParam* param)
{
    if (!m_bAlive || t_readerOf == this)
        return false;
    CCmdProcObject* proc = m_Manager.CloneProcessor(m_Info.dwNodeType, command);
    if (!proc)
        return false;
    std::shared_ptr<Command> entry = Begin(proc, param ? param->m_pWaiter : nullptr, true);
    if (Run(entry, param) == 0)
        return false;
    std::unique_lock<std::mutex> guard(m_Lock);
    // The reader ends every open command when the connection goes and when its time is up,
    // so this wait always ends; the deadline guards against a reader that never gets there.
    ++entry->waiters;
    m_Changed.wait_until(guard, entry->deadline + std::chrono::milliseconds(2 * kPollPeriodMs),
                         [&entry] { return entry->done; });
    --entry->waiters;
    if (!entry->done) {
        guard.unlock();
        FailCommand(entry, false);
        guard.lock();
    }
    return entry->ok;
}

void CNetNode::SetTaskGUID(CCmdProcObject* proc, const GUID& task)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    proc->m_TaskGUID = task;
}

void CNetNode::AttachWaiter(CCmdProcObject* proc, CCmdProcParameter* waiter)
{
    CCmdProcParameter* old = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto it = m_Commands.find(proc);
        if (it == m_Commands.end() || it->second->waiter == waiter)
            return;
        old = it->second->waiter;
        if (waiter)
            waiter->AddRef();
        it->second->waiter = waiter;
        proc->m_pWaiter = waiter;
    }
    if (old)
        old->Release();
}

bool CNetNode::WritePacket(CCmdProcObject* proc, _ulmo_pack_cmd& head,
                           const _ulmo_pack_cmd_extend* ext, const void* data,
                           unsigned int length, bool expectReply)
{
    if (!m_bAlive)
        return false;
    const unsigned int extLength = ext ? sizeof(*ext) : 0;
    if (!data)
        length = 0;
    if (static_cast<unsigned long long>(kHeadLength) + extLength + length >
        COURIER_DEFINE::MAX_PACKET_LENGTH)
        return false;
    head.dwLength = static_cast<tuint32>(kHeadLength - 4 + extLength + length);
    head.byExtendLen = static_cast<tuint8>(extLength);

    // A processor serving a device's request that sends the same command on without wanting a
    // reply forwards it to other clients: that is a relay's business, never written back here.
    if (!expectReply && head.byKind == COURIER_DEFINE::PACKET_REQUEST &&
        head.dwCommand == proc->GetCommandID()) {
        std::shared_ptr<Command> serving = FindCommand(proc);
        if (serving && serving->incoming) {
            proc->RequestCommandForward(head, data, length);
            return true;
        }
    }

    std::shared_ptr<Command> command;
    if (expectReply) {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto it = m_Commands.find(proc);
        if (it == m_Commands.end())
            return false;
        command = it->second;
        tuint32 sequence = m_dwNextSequence;
        if (++m_dwNextSequence == COURIER_DEFINE::NO_REPLY_SEQUENCE)
            m_dwNextSequence = 1;
        head.dwSequence = sequence;
        command->sequence = sequence;
        command->awaiting = true;
        m_BySequence[sequence] = command;
    }

    // The reader's own packets (a stream's acknowledgements, answers to the device) go out
    // together once the packets of its read are handled: one write, and one wake of the
    // device, for all of them.
    const bool reader = t_readerOf == this;
    std::vector<unsigned char> own;
    std::vector<unsigned char>& packet = reader ? m_Outgoing : own;
    const size_t at = packet.size();
    packet.resize(at + kHeadLength + extLength + length);
    std::memcpy(packet.data() + at, &head, kHeadLength);
    if (ext)
        std::memcpy(packet.data() + at + kHeadLength, ext, extLength);
    if (length)
        std::memcpy(packet.data() + at + kHeadLength + extLength, data, length);
    if (reader) {
        ++m_SentCommands;
        return true;
    }

    bool written;
    {
        std::lock_guard<std::mutex> guard(m_SendLock);
        written = SendAll(packet.data(), packet.size());
    }
    if (!written) {
        Close(); // a connection that cannot take a packet is of no further use
        if (command) {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_BySequence.erase(command->sequence);
            command->awaiting = false;
        }
        return false;
    }
    ++m_SentCommands;
    return true;
}

bool CNetNode::SendAll(const unsigned char* data, size_t length)
{
    size_t sent = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendLimitMs);
    while (sent < length) {
        ssize_t n = send(m_fd, data + sent, length - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p = {m_fd, POLLOUT, 0};
            if (left.count() > 0 && poll(&p, 1, static_cast<int>(left.count())) > 0)
                continue;
        }
        return false;
    }
    return true;
}

bool CNetNode::FlushOutgoing()
{
    if (m_Outgoing.empty())
        return true;
    bool written;
    {
        std::lock_guard<std::mutex> guard(m_SendLock);
        written = SendAll(m_Outgoing.data(), m_Outgoing.size());
    }
    m_Outgoing.clear();
    if (!written)
        Close(); // the commands among them that wait for replies fail with the connection
    return written;
}

void CNetNode::OnProcessorReplied(CCmdProcObject* proc, bool ok, bool finish)
{
    std::shared_ptr<Command> command = FindCommand(proc);
    if (!command)
        return;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        command->replied = true;
        command->ok = ok;
    }
    if (ok && proc->GetCommandID() == COURIER_DEFINE::CMD_LOGIN)
        SetLoggedIn();
    if (finish) {
        std::lock_guard<std::mutex> guard(m_Lock);
        command->awaiting = false;
        m_BySequence.erase(command->sequence);
    }
}

void CNetNode::SetLoggedIn()
{
    if (!m_bAlive || m_ConnectState.SetValue(1) != 0)
        return;
    m_Manager.NotifyConnectState(m_Info.dwNodeType, m_Info.dwNodeID, 1);
    for (tuint32 channel : m_ChannelIDs)
        m_Manager.NotifyConnectState(0x81, channel, 1);
}

void CNetNode::OnStreamTaskStarted(GUID task, tuint64* streamHandle)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (Task& t : m_Tasks) {
        if (t.guid == task) {
            t.streamHandle = streamHandle ? *streamHandle : 0;
            return;
        }
    }
    // The starting processor is the one whose hooks are running on this thread: the command
    // id of its clone names the task's processor.
    tuint32 start = COURIER_DEFINE::NO_COMMAND;
    for (auto& entry : m_Commands) {
        if (entry.first->GetTaskGUID() == task) {
            start = entry.first->GetCommandID();
            break;
        }
    }
    m_Tasks.push_back(Task{task, start, streamHandle ? *streamHandle : 0, false});
}

void CNetNode::OnStreamTaskEnded(GUID task)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (auto it = m_Tasks.begin(); it != m_Tasks.end(); ++it) {
        if (it->guid == task) {
            m_Tasks.erase(it);
            return;
        }
    }
}

void CNetNode::OnPlaybackTaskStarted(GUID task)
{
    tuint64 none = 0;
    OnStreamTaskStarted(task, &none);
    std::lock_guard<std::mutex> guard(m_Lock);
    for (Task& t : m_Tasks)
        if (t.guid == task)
            t.playback = true;
}

void CNetNode::OnPlaybackTaskEnded(GUID task)
{
    OnStreamTaskEnded(task);
}

bool CNetNode::HasTask(const GUID& task) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const Task& t : m_Tasks)
        if (t.guid == task)
            return true;
    return false;
}

size_t CNetNode::GetTaskCount() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Tasks.size();
}

tuint64 CNetNode::GetTaskStreamHandle(const GUID& task) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const Task& t : m_Tasks)
        if (t.guid == task)
            return t.streamHandle;
    return 0;
}

void CNetNode::Deliver(CCmdProcObject*, const void* data, unsigned int length)
{
    if (data)
        m_DeliveredBytes += length;
}

void CNetNode::OnCommandSent(int) {}

void CNetNode::ReaderMain()
{
    t_readerOf = this;
    std::vector<unsigned char> buffer;
    size_t filled = 0;
    while (ReadPackets(buffer, filled)) {
        ExpireCommands();
        if (!KeepAlive()) {
            Close(); // silent for too long: lost, as if the peer had closed the connection
            break;
        }
    }
    HandleLoss();
    t_readerOf = nullptr;
    m_Manager.OnReaderExit();
    DecReference(COURIER_DEFINE::REF_KEY_READER); // may delete this node: nothing after it
}

bool CNetNode::ReadPackets(std::vector<unsigned char>& buffer, size_t& filled)
{
    pollfd p = {m_fd, POLLIN, 0};
    int n = poll(&p, 1, kPollPeriodMs);
    if (n < 0)
        return errno == EINTR;
    if (n == 0)
        return m_bAlive;
    // Large reads straight into the buffer, many packets handled per read, and the socket
    // read again at once while it fills the whole room: a stream of frames costs few calls
    // and wakes. The reads of one pass are bounded so that expiry and keep-alive still run.
    // The packets the reader wrote meanwhile go out once the pass ends: before it waits again,
    // so a device that waits for them has sent all it had and is answered at once.
    bool open = true;
    for (int reads = 0; reads < kReadsPerPass; ++reads) {
        if (buffer.size() - filled < kReadSize)
            buffer.resize(filled + kReadSize);
        const size_t room = buffer.size() - filled;
        ssize_t got = recv(m_fd, buffer.data() + filled, room, MSG_DONTWAIT);
        if (got == 0) {
            open = false;
            break;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            open = errno == EAGAIN || errno == EWOULDBLOCK;
            break;
        }
        m_LastArrival = std::chrono::steady_clock::now();
        filled += static_cast<size_t>(got);
        if (!HandleBuffered(buffer, filled)) {
            open = false;
            break;
        }
        if (static_cast<size_t>(got) < room || !m_bAlive)
            break; // drained: back to waiting
    }
    if (!FlushOutgoing() || !open)
        return false;
    // A buffer grown for one large packet is not kept.
    if (buffer.size() > kKeptBufferSize && filled <= kReadSize) {
        buffer.resize(filled + kReadSize);
        buffer.shrink_to_fit();
    }
    return m_bAlive;
}

bool CNetNode::HandleBuffered(std::vector<unsigned char>& buffer, size_t& filled)
{
    size_t offset = 0;
    while (filled - offset >= 4) {
        tuint32 rest;
        std::memcpy(&rest, buffer.data() + offset, 4);
        if (rest < static_cast<tuint32>(kHeadLength - 4) ||
            rest > COURIER_DEFINE::MAX_PACKET_LENGTH - 4)
            return false; // not our framing: the connection cannot be trusted further
        if (filled - offset < 4 + static_cast<size_t>(rest))
            break;
        if (!HandlePacket(buffer.data() + offset, rest + 4))
            return false;
        offset += 4 + rest;
    }
    if (offset > 0) {
        // Only the start of a packet not yet whole is moved.
        std::memmove(buffer.data(), buffer.data() + offset, filled - offset);
        filled -= offset;
    }
    return m_bAlive;
}

bool CNetNode::HandlePacket(const unsigned char* packet, tuint32 length)
{
    _ulmo_pack_cmd head;
    std::memcpy(&head, packet, kHeadLength);
    const tuint32 extLength = head.byExtendLen;
    if ((extLength != 0 && extLength != sizeof(_ulmo_pack_cmd_extend)) ||
        extLength > length - kHeadLength)
        return false;
    _ulmo_pack_cmd_extend ext;
    if (extLength)
        std::memcpy(&ext, packet + kHeadLength, extLength);
    const unsigned char* payload = packet + kHeadLength + extLength;
    const tuint32 payloadLength = length - kHeadLength - extLength;
    switch (head.byKind) {
    case COURIER_DEFINE::PACKET_REQUEST:
        HandleRequest(head, extLength ? &ext : nullptr, payload, payloadLength);
        return true;
    case COURIER_DEFINE::PACKET_REPLY_SUCCESS:
    case COURIER_DEFINE::PACKET_REPLY_FAIL:
        HandleReply(head, payload, payloadLength);
        return true;
    default:
        return false;
    }
}

void CNetNode::HandleReply(const _ulmo_pack_cmd& head, const unsigned char* payload,
                           tuint32 length)
{
    std::shared_ptr<Command> command;
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        auto it = m_BySequence.find(head.dwSequence);
        if (it == m_BySequence.end() || it->second->proc == nullptr)
            return; // late or unknown reply
        command = it->second;
        if (command->proc->GetCommandID() != head.dwCommand)
            return;
        WaitIdle(guard, command);
        if (command->done)
            return;
        command->replying = true;
    }
    command->proc->OnReplyCommandProc(head, length ? payload : nullptr, length);
    bool settle = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        command->replying = false;
        if (!command->replied) {
            // The hooks stored nothing: the transport stores the reply as it came.
            command->replied = true;
            command->ok = head.byKind == COURIER_DEFINE::PACKET_REPLY_SUCCESS;
            if (command->waiter) {
                command->waiter->m_bSucceeded = command->ok ? 1 : 0;
                command->waiter->SetReply(length ? payload : nullptr, length);
            }
            command->awaiting = false;
            m_BySequence.erase(command->sequence);
            if (command->waiter && command->waiter->m_pEvent)
                command->waiter->m_pEvent->SetEvent();
        }
        settle = !command->awaiting || command->finishAfterReply;
    }
    if (command->ok && head.dwCommand == COURIER_DEFINE::CMD_LOGIN)
        SetLoggedIn();
    if (settle)
        Finish(command);
}

void CNetNode::HandleRequest(const _ulmo_pack_cmd& head, const _ulmo_pack_cmd_extend* ext,
                             const unsigned char* payload, tuint32 length)
{
    CCmdProcObject* proc = m_Manager.CloneProcessor(m_Info.dwNodeType, head.dwCommand);
    if (!proc)
        return; // no processor for it: dropped
    std::shared_ptr<Command> command = Begin(proc, nullptr, true, true);
    const void* data = length ? payload : nullptr;
    if (head.dwCommand == COURIER_DEFINE::CMD_ALARM_STATE) {
        CCmProcParamAlarmInfo param;
        if (param.Parse(data, length))
            proc->OnRequestCommandProc(head, ext, data, length, &param);
    } else if (head.dwCommand == COURIER_DEFINE::CMD_RECORD_STATE) {
        CCmProcParamDevRecordInfo param;
        if (param.Parse(data, length))
            proc->OnRequestCommandProc(head, ext, data, length, &param);
    } else {
        CCmdProcParamNotice param(ext ? ext->guid : GUID_NULL, data, length);
        proc->OnRequestCommandProc(head, ext, data, length, &param);
    }
    // A completion notice of the device ends the node's record of that task.
    if (ext && proc->GetTaskState(head.dwCommand) == 6)
        OnStreamTaskEnded(ext->guid);
    EndExecution(command);
    // A processor that sent a request of its own waits for its reply like any command.
    EndIfSettled(command, true);
}

void CNetNode::ExpireCommands()
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Command>> expired;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (auto& entry : m_Commands)
            if (entry.second->expires && entry.second->deadline <= now)
                expired.push_back(entry.second);
    }
    for (auto& command : expired)
        FailCommand(command, false);
}

void CNetNode::FailCommand(const std::shared_ptr<Command>& command, bool noConnection)
{
    CCmdProcObject* proc = nullptr;
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        WaitIdle(guard, command);
        if (command->done)
            return;
        proc = command->proc;
        command->awaiting = false;
        m_BySequence.erase(command->sequence);
    }
    if (noConnection && proc->NetDisconnectNeedReply()) {
        _ulmo_net_reply reply = {COURIER_DEFINE::ERR_NO_CONNECTION};
        proc->ReplyFail(&reply, 1);
    } else {
        std::lock_guard<std::mutex> guard(m_Lock);
        command->ok = false;
        if (command->waiter) {
            command->waiter->m_bSucceeded = 0;
            if (command->waiter->m_pEvent)
                command->waiter->m_pEvent->SetEvent();
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        command->ok = false;
    }
    Finish(command);
}

bool CNetNode::KeepAlive()
{
    std::chrono::milliseconds period;
    std::chrono::milliseconds limit;
    m_Manager.GetSilenceLimits(period, limit);
    const auto now = std::chrono::steady_clock::now();
    const auto quiet = now - m_LastArrival;
    if (quiet >= limit)
        return false;
    if (quiet >= period && now - m_LastKeepAlive >= period) {
        m_LastKeepAlive = now;
        SendKeepAlive();
    }
    return true;
}

void CNetNode::SendKeepAlive()
{
    _ulmo_pack_cmd head;
    std::memset(&head, 0, sizeof(head));
    head.dwLength = static_cast<tuint32>(kHeadLength - 4);
    head.dwCommand = COURIER_DEFINE::CMD_KEEP_ALIVE;
    head.byKind = COURIER_DEFINE::PACKET_REQUEST;
    {
        // A numbered request, so the peer answers; the answer matches no command and is dropped.
        std::lock_guard<std::mutex> guard(m_Lock);
        head.dwSequence = m_dwNextSequence;
        if (++m_dwNextSequence == COURIER_DEFINE::NO_REPLY_SEQUENCE)
            m_dwNextSequence = 1;
    }
    // The reader never waits for room: with another sender busy or the socket full this round
    // is left out (a peer that reads nothing is caught by the silence limit all the same).
    std::unique_lock<std::mutex> sending(m_SendLock, std::try_to_lock);
    pollfd p = {m_fd, POLLOUT, 0};
    if (!sending.owns_lock() || poll(&p, 1, 0) <= 0 || !(p.revents & POLLOUT))
        return;
    if (!SendAll(reinterpret_cast<const unsigned char*>(&head), sizeof(head)))
        Close();
}

void CNetNode::HandleLoss()
{
    m_bAlive = false;
    const bool wasLoggedIn = m_ConnectState.SetValue(0) != 0;
    m_Manager.OnNodeLost(this);
    std::vector<std::shared_ptr<Command>> open;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (auto& entry : m_Commands)
            open.push_back(entry.second);
    }
    for (auto& command : open)
        FailCommand(command, true);
    CompleteTasks();
    if (wasLoggedIn) {
        m_Manager.NotifyConnectState(m_Info.dwNodeType, m_Info.dwNodeID, 0);
        for (tuint32 channel : m_ChannelIDs)
            m_Manager.NotifyConnectState(0x81, channel, 0);
    }
}

void CNetNode::CompleteTasks()
{
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        tasks.swap(m_Tasks);
    }
    for (const Task& task : tasks) {
        CCmdProcObject* starter = m_Manager.CloneProcessor(m_Info.dwNodeType, task.startCommand);
        if (!starter)
            continue;
        starter->m_pNetNode = this;
        starter->SetTaskGUID(task.guid);
        _ulmo_pack_cmd_extend_task record;
        std::memset(&record, 0, sizeof(record));
        record.streamGUID = task.guid;
        record.dwTaskWord = task.startCommand;
        record.dwTargetID = m_Info.dwNodeID;
        record.taskGUID = task.guid;
        const tuint32 complete = starter->GetCompleteCommand();
        CCmdProcParam* param = starter->GetCompleteCommandParam(&record);
        delete starter;
        CCmdProcObject* completer =
            complete == COURIER_DEFINE::NO_COMMAND
                ? nullptr
                : m_Manager.CloneProcessor(m_Info.dwNodeType, complete);
        if (completer && param) {
            completer->m_pNetNode = this;
            completer->SetTaskGUID(task.guid);
            completer->ExecuteCommand(param);
        }
        delete completer;
        delete param;
    }
}
