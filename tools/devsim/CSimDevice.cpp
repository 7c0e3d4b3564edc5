/*
 * Plays a network video device on TCP: it accepts connections on the loopback address or dials
 * out, wraps each socket in a session, and passes the requests of the sessions to the handler
 * installed for their command. Logins, requests and counters are recorded under m_Lock and
 * announced through m_Changed, so another thread can wait for them. Streams run as tasks keyed by
 * the GUID of their opener, under m_TaskLock, and live streams may be shared by several openers.
 * The suspended flag has a lock of its own. Methods here do not take m_TaskLock while they hold
 * m_Lock, and changes should keep it that way.
 */
#include "CSimDevice.h"

#include "CSimCommandSet.h"
#include "CSimPlaybackCommands.h"
#include "CSimConfigCommands.h"
#include "CSimSession.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

CSimDevice::CSimDevice(const CSimDeviceConfig& config)
    : m_Config(config), m_wPort(0), m_ListenFd(-1), m_WakePipe{-1, -1}
{
    SetHandler(CMD_LOGIN, [this](CSimSession& session, const CSimPacket& packet) {
        HandleLogin(session, packet);
    });
    SetHandler(CMD_KEEP_ALIVE, [](CSimSession& session, const CSimPacket& packet) {
        session.Reply(packet, PACKET_SUCCESS, nullptr, 0);
    });
    m_Commands.reset(new CSimCommandSet(*this));
    m_Playback.reset(new CSimPlaybackCommands(*this));
    m_ConfigCommands.reset(new CSimConfigCommands(*this));
}

CSimDevice::~CSimDevice()
{
    Stop();
}

// Returns true without doing more when the device already runs. Port 0 lets the system choose a
// free port, which getsockname reads back into m_wPort. False means a socket or pipe step failed,
// and the listening socket is closed again.
bool CSimDevice::Start(uint16_t port)
{
    if (IsRunning())
        return true;
    {
        // Media is loaded before serving.
        std::lock_guard<std::mutex> guard(m_Lock);
        // An empty path leaves the clip null. Clips are read only here, so paths changed later
        // through SetConfig have no effect until the device is stopped and started again.
        m_ClipH264 = m_Config.clipH264.empty()
                         ? nullptr
                         : CSimClip::Load(m_Config.clipH264, false, m_Config.clipWidth,
                                          m_Config.clipHeight);
        m_ClipResized = m_Config.clipResizedH264.empty()
                            ? nullptr
                            : CSimClip::Load(m_Config.clipResizedH264, false, m_Config.resizedWidth,
                                             m_Config.resizedHeight);
        m_ClipH265 = m_Config.clipH265.empty()
                         ? nullptr
                         : CSimClip::Load(m_Config.clipH265, true, m_Config.clipWidth,
                                          m_Config.clipHeight);
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int one = 1;
    // Lets a restarted device bind the same port while old connections still linger in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    socklen_t len = sizeof(a);
    // The pipe is made last, so whichever step fails, the socket is the one thing left to close.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        pipe2(m_WakePipe, O_CLOEXEC) != 0) {
        close(fd);
        return false;
    }
    // Set before the thread starts, because AcceptLoop reads m_ListenFd at once.
    m_ListenFd = fd;
    m_wPort = ntohs(a.sin_port);
    m_AcceptThread = std::thread(&CSimDevice::AcceptLoop, this);
    return true;
}

bool CSimDevice::IsRunning() const
{
    // The thread object doubles as the running flag: it stays joinable until Stop has joined it,
    // even if the loop has already returned.
    return m_AcceptThread.joinable();
}

void CSimDevice::Stop()
{
    // A suspended device is ended as a stopped process is killed: nothing more goes out.
    if (IsSuspended()) {
        DropConnections();
        Continue();
    }
    // Tasks refer to their sessions, so they are stopped before the sessions are destroyed below.
    StopTasks(nullptr);
    if (m_AcceptThread.joinable()) {
        // AcceptLoop polls without a time limit; this byte in the pipe is what wakes it and makes
        // it return. The descriptors are closed only after the join, when the loop no longer uses
        // them.
        char c = 1;
        ssize_t ignored = write(m_WakePipe[1], &c, 1);
        (void)ignored;
        m_AcceptThread.join();
        close(m_ListenFd);
        close(m_WakePipe[0]);
        close(m_WakePipe[1]);
        m_ListenFd = m_WakePipe[0] = m_WakePipe[1] = -1;
    }
    std::vector<std::unique_ptr<CSimSession>> sessions;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // The sessions are moved out so that their threads are joined without m_Lock.
        // OnSessionEnded takes that lock, and a session thread waiting for it could never be
        // joined by a holder.
        sessions.swap(m_Sessions);
    }
    for (auto& session : sessions)
        session->Shutdown();
    sessions.clear(); // joins the session threads
}

// The sessions stay in the list after their shutdown; ReapFinished removes them when the next
// connection arrives, or Stop does.
void CSimDevice::DropConnections()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (auto& session : m_Sessions)
        session->Shutdown();
}

void CSimDevice::Suspend()
{
    std::lock_guard<std::mutex> guard(m_SuspendLock);
    m_bSuspended = true;
}

void CSimDevice::Continue()
{
    {
        // The flag changes under the lock that the waiters test it with, so a wake-up cannot slip
        // between their test and their wait.
        std::lock_guard<std::mutex> guard(m_SuspendLock);
        m_bSuspended = false;
    }
    m_Continued.notify_all();
}

bool CSimDevice::IsSuspended() const
{
    std::lock_guard<std::mutex> guard(m_SuspendLock);
    return m_bSuspended;
}

void CSimDevice::WaitWhileSuspended() const
{
    std::unique_lock<std::mutex> guard(m_SuspendLock);
    // Returns at once when the device is not suspended; the predicate also covers spurious
    // wake-ups.
    m_Continued.wait(guard, [this] { return !m_bSuspended; });
}

void CSimDevice::SendKeptHeads()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Cleared before the loop because m_Config itself is handed to SendHead, which must see the
    // new value.
    m_Config.silentHead = false;
    for (auto& session : m_Sessions)
        session->SendHead(m_Config);
}

// Connects out to a listening client instead of waiting for one. The address must be a numeric
// IPv4 address, as inet_pton resolves no names: "localhost" gives false. The session is marked
// outgoing, which HandleLogin can accept without credentials.
bool CSimDevice::ReportTo(const char* address, uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, address, &a.sin_addr) != 1 ||
        connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(fd);
        return false;
    }
    AddSession(fd, true);
    return true;
}

void CSimDevice::AcceptLoop()
{
    for (;;) {
        pollfd p[2] = {{m_ListenFd, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        int n = poll(p, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        // The wake pipe is looked at before the listening socket, so a stop wins over a connection
        // that arrives together with it.
        if (n < 0 || (p[1].revents & POLLIN))
            return;
        // While suspended, a new connection waits in the listen queue of the system: the client
        // may already see it as connected, but no session serves it.
        WaitWhileSuspended();
        int fd = accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            AddSession(fd, false);
    }
}

void CSimDevice::AddSession(int fd, bool outgoing)
{
    // Finished sessions are cleared away here, so the list does not keep growing over many short
    // connections.
    ReapFinished();
    // Replies go out as soon as they are written, as a device's do.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    CSimSession* session = new CSimSession(*this, fd, outgoing);
    {
        // The session is listed and counted before it starts, since its end may come at once and
        // OnSessionEnded must find openSessions already raised.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Sessions.emplace_back(session);
        ++m_Stats.connections;
        ++m_Stats.openSessions;
        session->Start();
    }
    m_Changed.notify_all();
}

void CSimDevice::ReapFinished()
{
    // Collected under the lock but destroyed after it is released, because destroying a session
    // joins its thread, which may still need m_Lock.
    std::vector<std::unique_ptr<CSimSession>> finished;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (auto it = m_Sessions.begin(); it != m_Sessions.end();) {
            if ((*it)->IsFinished()) {
                finished.push_back(std::move(*it));
                it = m_Sessions.erase(it);
            } else {
                ++it;
            }
        }
    }
    finished.clear();
}

void CSimDevice::OnSessionEnded(CSimSession& session)
{
    // The tasks go before the counter drops, so a caller waiting for openSessions to fall finds
    // this session's streams already stopped.
    StopTasks(&session);
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        --m_Stats.openSessions;
    }
    m_Changed.notify_all();
}

CSimDeviceConfig CSimDevice::GetConfig() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Config;
}

void CSimDevice::SetConfig(const CSimDeviceConfig& config)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Config = config;
}

// One handler is kept per command and a later call replaces the earlier one. Calls of the old
// handler may still be running on return; ReplaceHandler is the variant that waits for them.
void CSimDevice::SetHandler(uint32_t command, Handler handler)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    InstalledHandler& slot = m_Handlers[command];
    slot.handler = std::move(handler);
    slot.serial = m_NextHandlerSerial++;
}

CSimDevice::Handler CSimDevice::GetHandler(uint32_t command) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    auto it = m_Handlers.find(command);
    return it == m_Handlers.end() ? Handler() : it->second.handler;
}

// Installs a handler and returns the previous one once no older handler of this command is still
// running, so the caller may then free what the old one used. It must not be called from inside a
// handler of the same command: it would wait for its own call to end.
CSimDevice::Handler CSimDevice::ReplaceHandler(uint32_t command, Handler handler)
{
    std::unique_lock<std::mutex> guard(m_Lock);
    InstalledHandler& slot = m_Handlers[command];
    Handler previous = std::move(slot.handler);
    slot.handler = std::move(handler);
    const uint64_t serial = slot.serial = m_NextHandlerSerial++;
    // Serials grow: every handler installed before this one has a smaller one.
    m_CallEnded.wait(guard, [&] {
        // The keys sort by command, then serial, so this finds the oldest running call of the
        // command. If the new serial is 12 and a call with serial 7 runs, the wait goes on; once
        // that entry is erased, the first one left is 12 or higher, or belongs to another command.
        auto first = m_RunningCalls.lower_bound({command, 0});
        return first == m_RunningCalls.end() || first->first.first != command ||
               first->first.second >= serial;
    });
    return previous;
}

void CSimDevice::EndCall(uint32_t command, uint64_t serial)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // The entry is a count, since several sessions can be inside the same handler at once; it
        // is erased when the last of them leaves.
        auto it = m_RunningCalls.find({command, serial});
        if (it != m_RunningCalls.end() && --it->second == 0)
            m_RunningCalls.erase(it);
    }
    m_CallEnded.notify_all();
}

bool CSimDevice::HasReportSession() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const auto& session : m_Sessions)
        if (session->IsOutgoing() && !session->IsFinished())
            return true;
    return false;
}

std::vector<CSimLoginRecord> CSimDevice::GetLogins() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Logins;
}

CSimStats CSimDevice::GetStats() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Stats;
}

// The predicate runs with m_Lock held, so it must look only at the stats it is given and not call
// device methods that take the lock. Returns its last result, false when the limit passes first.
bool CSimDevice::WaitUntil(const std::function<bool(const CSimStats&)>& predicate,
                           std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> guard(m_Lock);
    return m_Changed.wait_for(guard, limit, [&] { return predicate(m_Stats); });
}

// Runs one request of a session. It is recorded first, so GetRequests also shows requests that are
// then refused or have no handler. A code in errorAnswers comes before the installed handler, and
// packets with kNoReplySequence get no error reply.
void CSimDevice::HandlePacket(CSimSession& session, const CSimPacket& packet)
{
    if (packet.kind != PACKET_REQUEST)
        return; // replies to requests of the device's own: none sent yet
    Record(packet);
    // The copy of the handler is let go before its call counts as ended: what it holds goes
    // before ReplaceHandler returns.
    struct Call {
        // As a local object this ends the call on every way out, the refusals included. Serial 0
        // means no handler was found and nothing was counted.
        CSimDevice* device;
        uint32_t command;
        Handler handler;
        uint64_t serial = 0;
        ~Call()
        {
            handler = nullptr;
            if (serial != 0)
                device->EndCall(command, serial);
        }
    } call{this, packet.command, Handler()};
    uint32_t refusal = 0;
    {
        // Handler, serial and refusal are read under one lock, but the handler is called after its
        // release, so it may use device methods that lock again, such as GetConfig.
        std::lock_guard<std::mutex> guard(m_Lock);
        auto it = m_Handlers.find(packet.command);
        if (it != m_Handlers.end() && it->second.handler) {
            call.handler = it->second.handler;
            call.serial = it->second.serial;
            // Counted before the lock goes, so that ReplaceHandler sees this call.
            ++m_RunningCalls[{packet.command, call.serial}];
        }
        // An entry holding 0 does not refuse, as 0 stands for no refusal below.
        auto error = m_Config.errorAnswers.find(packet.command);
        if (error != m_Config.errorAnswers.end())
            refusal = error->second;
    }
    // A session whose login was refused gets nothing else served, as a device would.
    if (refusal == 0 && !session.IsLoggedIn() && packet.command != CMD_LOGIN
        && packet.command != CMD_KEEP_ALIVE)
        refusal = session.LoginRefusal();
    if (refusal != 0) {
        if (packet.sequence != kNoReplySequence)
            session.ReplyError(packet, refusal);
        return;
    }
    if (call.handler)
        call.handler(session, packet);
    else if (packet.sequence != kNoReplySequence)
        session.ReplyError(packet, ERR_UNSUPPORTED);
}

// A configured replyDocument goes out unchanged; otherwise the text is put together from the name
// and the counts, one element a line. It takes m_Lock itself, so callers must not hold it.
std::string CSimDevice::BuildReplyDocument() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Config.replyDocument.empty())
        return m_Config.replyDocument;
    auto element = [](const char* name, const std::string& value) {
        return std::string("<") + name + ">" + value + "</" + name + ">\r\n";
    };
    return element("DEVICE_NAME", m_Config.name) +
           element("CHANNEL_COUNT", std::to_string(m_Config.channels)) +
           element("SENSOR_COUNT", std::to_string(m_Config.sensors)) +
           element("ALARMOUT_COUNT", std::to_string(m_Config.alarmOutputs)) +
           element("STREAM_COUNT", std::to_string(m_Config.streams));
}

void CSimDevice::HandleLogin(CSimSession& session, const CSimPacket& packet)
{
    // One copy serves the whole check, so a SetConfig from another thread cannot change the user
    // name between two comparisons.
    const CSimDeviceConfig config = GetConfig();
    // The fields below are read at fixed offsets, so a shorter payload is refused first. Such a
    // request leaves no login record and changes no counter.
    if (packet.payload.size() < static_cast<size_t>(kLoginRequestLength)) {
        session.ReplyError(packet, ERR_BAD_REQUEST);
        return;
    }
    const unsigned char* p = packet.payload.data();
    CSimLoginRecord record;
    record.nodeType = Get32(p + kLoginNodeTypeOffset);
    record.nodeID = Get32(p + kLoginNodeIDOffset);
    record.userName = GetText(p + kLoginUserOffset, kLoginTextLength);
    const std::string password = GetText(p + kLoginPasswordOffset, kLoginTextLength);
    record.emptyPassword = password.empty();
    record.localPort = Get16(p + kLoginLocalPortOffset);
    // The first byte becomes the lowest: bytes 127, 0, 0, 1 give 0x0100007F.
    record.localIP = static_cast<uint32_t>(p[kLoginLocalIPOffset]) |
                     static_cast<uint32_t>(p[kLoginLocalIPOffset + 1]) << 8 |
                     static_cast<uint32_t>(p[kLoginLocalIPOffset + 2]) << 16 |
                     static_cast<uint32_t>(p[kLoginLocalIPOffset + 3]) << 24;
    std::memcpy(record.mac, p + kLoginMACOffset, 6);
    record.outgoing = session.IsOutgoing();
    record.peerPort = session.GetPeerPort();
    const bool knownUser = record.userName == config.userName;
    // Only a session the device opened itself can pass without credentials, and only when the
    // configuration says so; otherwise both name and password must match.
    record.accepted = (record.outgoing && config.reportLoginWithoutCredentials) ||
                      (knownUser && password == config.password);
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Logins.push_back(record);
        ++m_Stats.logins;
        // A login left unanswered counts as neither.
        if (!config.silentLogin && record.accepted)
            ++m_Stats.loginsAccepted;
        else if (!config.silentLogin)
            ++m_Stats.loginsRefused;
    }
    m_Changed.notify_all();
    if (config.silentLogin)
        return;
    if (!record.accepted) {
        // A wrong name and a wrong password give different codes. The code is also stored in the
        // session, and HandlePacket answers its later requests with it until a login succeeds.
        const uint32_t code = knownUser ? config.wrongPasswordCode : ERR_UNKNOWN_USER;
        session.SetLoginRefusal(code);
        session.ReplyError(packet, code);
        return;
    }
    // Set before the reply goes out: a client that has its answer may expect notices at once, and
    // SendNotice skips sessions not logged in.
    session.SetLoggedIn();
    // Zero-filled, so bytes not written below go out as zeros. The reply is this fixed record
    // followed directly by the text document.
    std::vector<unsigned char> reply(kLoginRecordLength, 0);
    Put32(&reply[0], 1); // record version
    Put32(&reply[4], static_cast<uint32_t>(config.headKind));
    Put32(&reply[8], static_cast<uint32_t>(config.channels));
    Put32(&reply[12], static_cast<uint32_t>(config.sensors));
    Put32(&reply[16], static_cast<uint32_t>(config.alarmOutputs));
    Put32(&reply[20], static_cast<uint32_t>(config.streams));
    // At most 63 bytes of the name are copied, to offsets 24 to 86; a longer name is cut.
    std::memcpy(&reply[24], config.name.data(), std::min<size_t>(config.name.size(), 63));
    const std::string document = BuildReplyDocument();
    reply.insert(reply.end(), document.begin(), document.end());
    session.Reply(packet, PACKET_SUCCESS, reply.data(), reply.size());
}

void CSimDevice::Record(const CSimPacket& packet)
{
    if (packet.command == CMD_LOGIN || packet.command == CMD_KEEP_ALIVE)
        return; // logins have their own records (and carry a password); keep-alives are noise
    CSimRequest request;
    request.command = packet.command;
    if (packet.hasExtension) {
        std::memcpy(request.task, packet.extension, kExtGUIDLength);
        request.target = Get32(packet.extension + kExtTargetOffset);
    }
    request.payload = packet.payload;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Requests.push_back(std::move(request));
    }
    m_Changed.notify_all();
}

// Command 0 selects the requests of every command.
std::vector<CSimRequest> CSimDevice::GetRequests(uint32_t command) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    std::vector<CSimRequest> out;
    for (const CSimRequest& request : m_Requests)
        if (command == 0 || request.command == command)
            out.push_back(request);
    return out;
}

// Counts what has been recorded since the last ClearRequests, not since this call: with three
// matching requests already there, a count of 3 returns at once.
bool CSimDevice::WaitForRequests(uint32_t command, size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> guard(m_Lock);
    return m_Changed.wait_for(guard, limit, [&] {
        size_t n = 0;
        for (const CSimRequest& request : m_Requests)
            if (command == 0 || request.command == command)
                ++n;
        return n >= count;
    });
}

void CSimDevice::ClearRequests()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Requests.clear();
}

// Sends one packet to the sessions that are logged in and not finished, and returns how many sends
// succeeded. A null task leaves the extension out.
int CSimDevice::SendNotice(uint32_t command, const unsigned char* task,
                           const std::vector<unsigned char>& payload)
{
    CSimPacket packet;
    packet.command = command;
    packet.sequence = kNoReplySequence;
    if (task) {
        packet.hasExtension = true;
        std::memcpy(packet.extension, task, kExtGUIDLength);
    }
    packet.payload = payload;
    int sent = 0;
    // Held through the sending, so ReapFinished and Stop cannot take a session out of the list
    // meanwhile.
    std::lock_guard<std::mutex> guard(m_Lock);
    for (auto& session : m_Sessions)
        if (session->IsLoggedIn() && !session->IsFinished() && session->Send(packet))
            ++sent;
    return sent;
}

// Like SendNotice, but payloadFor fills a payload for each session and can skip one by returning
// false. It is called with m_Lock held, so it must not use device methods that take that lock.
int CSimDevice::SendNoticeEach(uint32_t command, const PayloadFor& payloadFor)
{
    CSimPacket packet;
    packet.command = command;
    packet.sequence = kNoReplySequence;
    int sent = 0;
    std::lock_guard<std::mutex> guard(m_Lock);
    for (auto& session : m_Sessions) {
        if (!session->IsLoggedIn() || session->IsFinished())
            continue;
        // The packet is reused, so without this a session would also get the bytes made for the
        // one before it.
        packet.payload.clear();
        if (payloadFor(*session, packet.payload) && session->Send(packet))
            ++sent;
    }
    return sent;
}

int CSimDevice::NotifyChannelNames(const std::vector<std::pair<uint32_t, std::string>>& names,
                                   uint8_t firstIndex, uint32_t deviceNodeID)
{
    std::vector<unsigned char> payload;
    for (size_t i = 0; i < names.size(); ++i) {
        unsigned char record[kChannelNameRecordLength] = {};
        // A node ID of 0 stands for the device's own. The index byte counts on from firstIndex:
        // with 4 and three names the records carry 4, 5 and 6.
        Put32(record, names[i].first ? names[i].first : deviceNodeID);
        record[4] = static_cast<unsigned char>(firstIndex + i);
        std::memcpy(record + 8, names[i].second.data(),
                    std::min<size_t>(names[i].second.size(), kChannelNameLength));
        payload.insert(payload.end(), record, record + kChannelNameRecordLength);
    }
    return SendNotice(CMD_CHANNEL_NAME, nullptr, payload);
}

int CSimDevice::NotifyAlarm(uint32_t value, uint8_t kind, uint8_t index, uint8_t state)
{
    std::vector<unsigned char> payload(7);
    Put32(payload.data(), value);
    payload[4] = kind;
    payload[5] = index;
    payload[6] = state;
    return SendNotice(CMD_ALARM_STATE, nullptr, payload);
}

int CSimDevice::NotifyRecordState(uint32_t nodeID, uint8_t state)
{
    std::vector<unsigned char> payload(5);
    Put32(payload.data(), nodeID);
    payload[4] = state;
    return SendNotice(CMD_RECORD_STATE, nullptr, payload);
}

// Starts a stream, or joins a running one when the same session already watches the same single
// live channel and stream type. A joined opener gets no entry in m_Tasks; m_LiveShares links its
// key to the running task.
void CSimDevice::StartTask(CSimSession& session, const CSimStreamSpec& spec)
{
    // The length is given because the GUID is raw bytes and may hold zeros.
    const std::string key(reinterpret_cast<const char*>(spec.task), kExtGUIDLength);
    const bool live = spec.dataCommand == CMD_LIVE_DATA && spec.channels.size() == 1;
    std::lock_guard<std::mutex> guard(m_TaskLock);
    if (live) {
        const std::string running =
            m_LiveShares.Running(&session, spec.channels[0], spec.streamType);
        auto same = running.empty() ? m_Tasks.end() : m_Tasks.find(running);
        if (same != m_Tasks.end() && !same->second->IsFinished()) {
            m_LiveShares.Join(running, key);
            return;
        }
        // The recorded task is finished or no longer listed, so its share is dropped and a new
        // task is started below.
        m_LiveShares.Forget(running);
    }
    std::unique_ptr<CSimStreamTask> task(new CSimStreamTask(session, spec));
    auto it = m_Tasks.find(key);
    // A GUID used again replaces its old task, whose frames are added to m_EndedBlocks first so
    // that BlocksSent does not fall.
    if (it != m_Tasks.end()) {
        it->second->Stop();
        m_EndedBlocks += it->second->FramesSent();
        m_Tasks.erase(it);
    }
    task->Start();
    m_Tasks[key] = std::move(task);
    if (live)
        m_LiveShares.Started(&session, spec.channels[0], spec.streamType, key);
}

// Ends one opener's interest in a stream. The task itself stops only when the last opener leaves,
// and true is also returned while others remain. False means there is no such task.
bool CSimDevice::StopTask(const unsigned char* task)
{
    std::string key(reinterpret_cast<const char*>(task), kExtGUIDLength);
    // Declared outside the locked block, so the task object is destroyed after m_TaskLock is
    // released.
    std::unique_ptr<CSimStreamTask> stopped;
    {
        std::lock_guard<std::mutex> guard(m_TaskLock);
        std::string last;
        if (m_LiveShares.Leave(key, last)) {
            if (last.empty())
                return true; // others still watch the stream
            // The task is stored under the key that started it, which may differ from the key of
            // the opener leaving last.
            key = last;
        }
        auto it = m_Tasks.find(key);
        if (it == m_Tasks.end())
            return false;
        stopped = std::move(it->second);
        m_Tasks.erase(it);
        stopped->Stop();
        m_EndedBlocks += stopped->FramesSent();
    }
    return true;
}

bool CSimDevice::PauseTask(const unsigned char* task, bool paused)
{
    // Held during the call on the task, so StopTask or StopTasks cannot remove it in between.
    std::lock_guard<std::mutex> guard(m_TaskLock);
    auto it = m_Tasks.find(std::string(reinterpret_cast<const char*>(task), kExtGUIDLength));
    if (it == m_Tasks.end())
        return false;
    it->second->Pause(paused);
    return true;
}

bool CSimDevice::KeyFramesOnly(const unsigned char* task, bool on)
{
    std::lock_guard<std::mutex> guard(m_TaskLock);
    auto it = m_Tasks.find(std::string(reinterpret_cast<const char*>(task), kExtGUIDLength));
    if (it == m_Tasks.end())
        return false;
    it->second->KeyFramesOnly(on);
    return true;
}

bool CSimDevice::AcknowledgeTask(const unsigned char* task, uint32_t sendIndex)
{
    std::lock_guard<std::mutex> guard(m_TaskLock);
    auto it = m_Tasks.find(std::string(reinterpret_cast<const char*>(task), kExtGUIDLength));
    if (it == m_Tasks.end())
        return false;
    it->second->Acknowledge(sendIndex);
    return true;
}

// Ends a stream from the device's side and tells its openers with endCommand and a four-byte code.
// Returns false when there is no such task or one of the sends failed.
bool CSimDevice::EndTask(const unsigned char* task, uint32_t endCommand, uint32_t code)
{
    std::lock_guard<std::mutex> guard(m_TaskLock);
    const std::string running =
        m_LiveShares.RunningOf(std::string(reinterpret_cast<const char*>(task), kExtGUIDLength));
    auto it = m_Tasks.find(running);
    if (it == m_Tasks.end())
        return false;
    // Stopped before its frames are counted: frames sent after the reading would be lost to
    // BlocksSent once the task is erased.
    it->second->Stop();
    m_EndedBlocks += it->second->FramesSent();
    bool sent = true;
    // Everyone who watched the stream hears of its end.
    for (const std::string& opener : m_LiveShares.Openers(running)) {
        CSimPacket end;
        end.command = endCommand;
        end.sequence = kNoReplySequence;
        end.hasExtension = true;
        std::memcpy(end.extension, opener.data(), kExtGUIDLength);
        end.payload.resize(4);
        Put32(end.payload.data(), code);
        // Send stands on the left of the && so that a failed send does not keep the remaining
        // openers from being told.
        sent = it->second->Session().Send(end) && sent;
    }
    m_LiveShares.Forget(running);
    m_Tasks.erase(it);
    return sent;
}

// Null stops the tasks of every session. With a session given, this must run while it still
// exists, as the tasks hold a reference to it.
void CSimDevice::StopTasks(const CSimSession* session)
{
    std::lock_guard<std::mutex> guard(m_TaskLock);
    for (auto it = m_Tasks.begin(); it != m_Tasks.end();) {
        if (!session || &it->second->Session() == session) {
            it->second->Stop();
            m_EndedBlocks += it->second->FramesSent();
            // Uses the key before the erase below destroys it.
            m_LiveShares.Forget(it->first);
            it = m_Tasks.erase(it);
        } else {
            ++it;
        }
    }
}

size_t CSimDevice::RunningTasks() const
{
    std::lock_guard<std::mutex> guard(m_TaskLock);
    size_t running = 0;
    // A task that finished by itself stays in m_Tasks until it is stopped or replaced, so the size
    // of the map would be too high.
    for (const auto& entry : m_Tasks)
        if (!entry.second->IsFinished())
            ++running;
    return running;
}

uint64_t CSimDevice::BlocksSent() const
{
    std::lock_guard<std::mutex> guard(m_TaskLock);
    // Adds the ended tasks to the listed ones. With 120 from ended tasks and 30 from a running one
    // the result is 150, and it stays 150 when that one is stopped, because its count moves over
    // under the same lock.
    uint64_t blocks = m_EndedBlocks;
    for (const auto& entry : m_Tasks)
        blocks += entry.second->FramesSent();
    return blocks;
}

std::shared_ptr<const CSimClip> CSimDevice::GetResizedClip() const
{
    // The caller shares ownership, so a clip in use survives when a later Start loads a new one.
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_ClipResized;
}

std::shared_ptr<const CSimClip> CSimDevice::GetClip(uint8_t streamType) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Stream types listed in hevcStreamTypes get the H.265 clip, others the H.264 one. The result
    // is null when no path was configured for that clip.
    for (int type : m_Config.hevcStreamTypes)
        if (type == streamType)
            return m_ClipH265;
    return m_ClipH264;
}

} // namespace devsim
