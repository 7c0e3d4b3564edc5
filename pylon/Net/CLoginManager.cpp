/*
 * Runs the logins to devices and servers from start to end. LoginServer, LoginNode and
 * OnAcceptCreateSocket start a controller and put it on m_LoginList; one thread walks the list in
 * LoginPass, and a login that succeeded, or failed without a restart, leaves it and is deleted.
 * m_LoginCounts mirrors the list by node id, and m_Refusals keeps what a device last refused.
 * Where both are needed, m_CallLock is taken before m_ListLock. Stop has to come before
 * destruction, because the thread works on this object.
 */
#include "CLoginManager.h"

#include "CAutoReportDevObserver.h"
#include "CDebugLog.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CLoginStateObserver.h"
#include "CMySingleLock.h"
#include "CMyThread.h"
#include "CNodeAutoConnectMan.h"
#include "CPylonTiming.h"
#include "CSysHelper.h"
#include "Conduit.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <strings.h>

using namespace NET_LOGIN_DEFINE;

namespace {

// Ids of the channel children of a device, in the device's order.
std::vector<unsigned int> ChannelChildren(unsigned int deviceID)
{
    std::vector<unsigned int> ids;
    CDevCHIterator it(deviceID);
    while (it.HasNext()) {
        CLocalNode* child = it.GetNext();
        if (child && child->IsChannel())
            ids.push_back(child->GetNodeID());
    }
    return ids;
}

// What the login of a configured node connects with; a device's own credentials (the others
// take the root server's).
struct ConnectData {
    char address[100] = {};
    tuint16 port = 0;
    char user[128] = {};
    char password[128] = {};
    ~ConnectData() { std::memset(password, 0, sizeof(password)); }
};

void ReadConnectData(const CLocalNode& node, ConnectData& data)
{
    node.GetConnectIP(data.address, sizeof(data.address), nullptr, 0);
    node.GetPort(data.port);
    // For other nodes both strings stay empty. LoginNode copies them into the login's record as
    // they are, so a later comparison of the two still matches.
    if (node.IsPU()) {
        node.GetUserName(data.user, sizeof(data.user));
        node.GetPassword(data.password, sizeof(data.password));
    }
}

// Tells whether a login would go with other connect data than before; the text it hashes is
// wiped. Host names and addresses do not depend on letter case; credentials do.
size_t ConnectDigest(const char* address, tuint16 port, const char* user, const char* password)
{
    std::string text(address);
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The line breaks keep the fields apart: without them port 80 with user "1a" and port 801 with
    // user "a" would both read "801a". Only the address has been lowered at this point.
    text += '\n' + std::to_string(port) + '\n' + user + '\n' + password;
    const size_t digest = std::hash<std::string>()(text);
    std::fill(text.begin(), text.end(), '\0');
    return digest;
}

} // namespace

CLoginManager::CLoginManager()
    : m_bRunning(false), m_hLoginThread(0), m_bListening(false), m_wListenPort(0),
      m_WakeEvent(0, 1)
{
    m_szRootUserName[0] = 0;
    m_szRootPassword[0] = 0;
}

CLoginManager::~CLoginManager()
{
    // No lock is taken here, so the login thread and all callers must be finished by now.
    for (CAppLoginCtrl* controller : m_LoginList)
        delete controller;
    for (CAppLoginCtrl* controller : m_StopList)
        delete controller;
    std::memset(m_szRootPassword, 0, sizeof(m_szRootPassword));
}

bool CLoginManager::Initial()
{
    m_bListening = false;
    m_wListenPort = 0;
    return true;
}

void CLoginManager::Quit()
{
    // The listener calls back into this object: it must be gone before the object is.
    StopAutoReport();
}

bool CLoginManager::Start()
{
    // Set before the thread exists, because its loop tests the flag first and would otherwise end
    // at once.
    m_bRunning = true;
    m_WakeEvent.ResetEvent();
    m_hLoginThread = CMyThread::CreateThd(&CLoginManager::LoginThread, this, __FILE__, __LINE__,
                                          "登陆管理线程");
    return m_hLoginThread != 0;
}

void CLoginManager::Stop()
{
    if (!m_bRunning)
        return;
    // The flag goes down before the event is set. The other way round, the thread could wake,
    // still see it set and begin another full wait.
    m_bRunning = false;
    m_WakeEvent.SetEvent();
    CMyThread::DestroyThd(m_hLoginThread, __FILE__, __LINE__, "登陆管理线程");
    m_hLoginThread = 0;
}

void* CLoginManager::LoginThread(void* param)
{
    CLoginManager* manager = static_cast<CLoginManager*>(param);
    while (manager->m_bRunning) {
        manager->LoginPass();
        manager->m_WakeEvent.WaitEvent(CPylonTiming::LoginPassMs());
    }
    return nullptr;
}

// Takes each listed login one step further. m_ListLock is held throughout, observer notices
// included, so an observer must not wait for another thread that needs this lock. As a finished
// login ends the walk, three finished logins take three passes, and those behind them in the list
// wait for their step.
void CLoginManager::LoginPass()
{
    CMySingleLock guard(&m_ListLock);
    for (auto it = m_LoginList.begin(); it != m_LoginList.end();) {
        CAppLoginCtrl* controller = *it;
        controller->RefreshState();
        const int state = controller->GetState();
        if (state == STATE_CONNECT_FAILED || state == STATE_LOGIN_FAILED) {
            NoteLoginEnd(*controller, state, controller->GetErrorCode());
            // A restarted login stays on the list and its failure is not announced, though a
            // refusal has already been noted above.
            if (controller->GetRestartFlag()) {
                controller->Restart();
                ++it;
                continue;
            }
            // This makes the iterator invalid, so the branch has to end in break. The controller
            // is still needed for the notice and is deleted after it.
            EraseFromList(it);
            controller->NotifyObserver(state, controller->GetErrorCode(), nullptr, nullptr, 0);
            delete controller;
            break; // at most one controller leaves the list per pass
        }
        if (state == STATE_CONNECTED) {
            controller->NotifyObserver(STATE_CONNECTED, 0, nullptr, nullptr, 0);
            controller->Login();
            ++it;
            continue;
        }
        if (state == STATE_LOGIN_SENT) {
            // Repeats in each pass that finds this state, so an observer must accept the same
            // notice more than once.
            controller->NotifyObserver(STATE_LOGIN_SENT, 0, nullptr, nullptr, 0);
            ++it;
            continue;
        }
        if (state == STATE_LOGGED_IN) {
            NoteLoginEnd(*controller, state, 0);
            EraseFromList(it);
            // A change of the node stored meanwhile found no connection to drop: this one goes,
            // and the next connection pass logs in with what the tree holds now.
            if (IsOutdated(*controller))
                controller->Stop();
            else
                FinishLoggedIn(controller);
            delete controller;
            break;
        }
        // The remaining states are still under way and are looked at again in the next pass.
        ++it;
    }
    // Logins handed over by StopLogin(int) are ended here, on the login thread. This also runs
    // after a break above.
    for (CAppLoginCtrl* controller : m_StopList) {
        controller->Stop();
        delete controller;
    }
    m_StopList.clear();
}

void CLoginManager::NoteLoginEnd(const CAppLoginCtrl& controller, int state, unsigned int error)
{
    // The SDK's own codes say nothing the device decided; only the device's refusal is kept.
    const bool refused = state == STATE_LOGIN_FAILED && error != ERR_COMMAND_FAILED &&
                         error != ERR_NETWORK && error != ERR_NO_CONNECTION &&
                         error != ERR_LOGIN_TIMEOUT && error != ERR_TYPE_MISMATCH;
    const unsigned int nodeID = controller.GetNodeID();
    // Success and the SDK's own failures erase an earlier refusal, so GetNoConnectionCode goes
    // back to ERR_NO_CONNECTION for this node.
    if (!refused) {
        CMySingleLock guard(&m_RefusalLock);
        m_Refusals.erase(nodeID);
        return;
    }
    const CNetNodeInfo& used = controller.GetNodeInfo();
    // The digest covers what this login really used, not what the tree holds now. If the node was
    // changed meanwhile, WaitsAfterRefusal sees a different digest and does not hold the new data
    // back.
    const Refusal refusal = {error, CPylonTiming::Now(),
                             ConnectDigest(used.m_szAddress, used.m_wPort, used.m_szUserName,
                                           used.m_szPassword)};
    CMySingleLock guard(&m_RefusalLock);
    m_Refusals[nodeID] = refusal;
}

unsigned int CLoginManager::GetNoConnectionCode(unsigned int nodeID)
{
    CMySingleLock guard(&m_RefusalLock);
    auto it = m_Refusals.find(nodeID);
    // The age of the refusal plays no part: it is reported until NoteLoginEnd replaces or erases
    // it.
    return it == m_Refusals.end() ? ERR_NO_CONNECTION : it->second.error;
}

bool CLoginManager::WaitsAfterRefusal(const CLocalNode& node)
{
    Refusal refusal;
    {
        CMySingleLock guard(&m_RefusalLock);
        auto it = m_Refusals.find(node.GetNodeID());
        if (it == m_Refusals.end())
            return false;
        // Copied out so that the lock is not held while the node is read and hashed.
        refusal = it->second;
    }
    ConnectData now;
    ReadConnectData(node, now);
    // New connect data ends the wait at once, since the refusal was given to the old data.
    if (ConnectDigest(now.address, now.port, now.user, now.password) != refusal.connectDigest)
        return false;
    // Clock units of 100 ns.
    const _file_time wait = static_cast<_file_time>(CPylonTiming::RefusedLoginWaitMs()) * 10000ULL;
    // A setting of 30000 ms, for example, gives 300000000 units; a node refused 10 seconds ago,
    // 100000000 units, would still wait.
    return CPylonTiming::Now() - refusal.when < wait;
}

// Completes a login that has already left the list; the caller deletes the controller afterwards.
// An ordinary login is announced to its observers, a known device that reported itself needs
// nothing more, and a first connection only delivers its document.
void CLoginManager::FinishLoggedIn(CAppLoginCtrl* controller)
{
    _net_login_success_info record = controller->GetSuccessInfo();
    if (!controller->IsAutoReport()) {
        controller->NotifyObserver(STATE_LOGGED_IN, 0, &record, controller->GetExtraData(),
                                   static_cast<unsigned long>(controller->GetExtraLength()));
        return;
    }
    if (controller->GetLoginInfo().dwNodeID != FIRST_CONNECT_NODE_ID)
        return; // a known device reported itself and stays connected
    // First connection: the program creates the device's nodes from the document's counts,
    // so a document announcing absurd counts goes no further.
    if (ReportedCountsValid(controller->GetExtraData(), controller->GetExtraLength())) {
        // The lock is held during the notices, so DelAutoReportFirstConnect on another thread
        // returns only when no notice is running.
        CMySingleLock observers(&m_AutoReportLock);
        for (CAutoReportDevObserver* observer : m_AutoReportObservers)
            observer->NotityAutoReportDevInfo(controller->GetNodeID(), controller->GetExtraData(),
                                              static_cast<int>(controller->GetExtraLength()));
    } else {
        char line[128];
        std::snprintf(line, sizeof(line), "auto report of node %u: counts out of range, ignored\n",
                      controller->GetNodeID());
        DEBUG_ABNORMAL(line);
    }
    // The connection is dropped whether the counts were valid or not. While the node existed,
    // OnAcceptCreateSocket would turn the device's next report away as already connected.
    CNetNodeIterator it(controller->GetNodeID());
    if (CNetNode* node = it.GetNode())
        COURIER_DelNetNode(node);
}

bool CLoginManager::IsOutdated(const CAppLoginCtrl& controller)
{
    // A reported login came in on the device's own connection, so no address was dialled that
    // could be out of date.
    if (controller.IsAutoReport())
        return false;
    COneNodeIterator it(controller.GetNodeID());
    const CLocalNode* node = it.GetNode();
    if (!CNodeAutoConnectMan::IsNeedConnectNode(node))
        return false;
    ConnectData now;
    ReadConnectData(*node, now);
    // Host names and addresses do not depend on letter case; credentials do.
    const CNetNodeInfo& used = controller.GetNodeInfo();
    return now.port != used.m_wPort || strcasecmp(now.address, used.m_szAddress) != 0 ||
           std::strcmp(now.user, used.m_szUserName) != 0 ||
           std::strcmp(now.password, used.m_szPassword) != 0;
}

// A missing document or a missing tag is accepted; a tag that is present must hold a plain number
// within the limit. In "<CHANNEL_COUNT> 16 </CHANNEL_COUNT>" begin lands behind the first '>', end
// on the next '<', and trimming leaves "16" for the comparison with MAX_REPORTED_COUNT.
bool CLoginManager::ReportedCountsValid(const char* document, unsigned long long length)
{
    if (!document || length == 0)
        return true;
    // Copied by length, so the document need not end in a zero byte.
    const std::string text(document, static_cast<size_t>(length));
    for (const char* tag : {"CHANNEL_COUNT", "SENSOR_COUNT", "ALARMOUT_COUNT"}) {
        const std::string open = std::string("<") + tag + ">";
        const size_t at = text.find(open);
        if (at == std::string::npos)
            continue;
        size_t begin = at + open.size();
        const size_t end = text.find('<', begin);
        if (end == std::string::npos)
            return false;
        while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
            ++begin;
        size_t last = end;
        while (last > begin && std::isspace(static_cast<unsigned char>(text[last - 1])))
            --last;
        // Nine digits stay below 1000000000, which fits a 32-bit unsigned long, so strtoul cannot
        // overflow. Leading zeros count towards the nine.
        if (begin == last || last - begin > 9)
            return false;
        // Signs are refused as well: strtoul would accept "-1" and turn it into a huge value.
        for (size_t i = begin; i < last; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                return false;
        if (std::strtoul(text.substr(begin, last - begin).c_str(), nullptr, 10) > MAX_REPORTED_COUNT)
            return false;
    }
    return true;
}

// Returns null when the manager is not running. Otherwise the list owns the controller and the
// login thread may delete it once the login ends, so the caller should use the pointer only as a
// handle for StopLogin.
CAppLoginCtrl* CLoginManager::LoginServer(const CNetNodeInfo& node,
                                          const _ulmo_net_login_info& request,
                                          std::vector<unsigned int>* channelIDs,
                                          signed char restartOnFailure,
                                          CLoginStateObserver* observer)
{
    if (!m_bRunning)
        return nullptr;
    // The root server's credentials are kept because LoginNode uses them for the transfer and
    // storage servers. Those logins therefore depend on a root login having come through here
    // first.
    if (CTypeCheck::IsRSU_s(node.m_dwNodeType)) {
        CNetNodeInfo::SetText(m_szRootUserName, sizeof(m_szRootUserName), node.m_szUserName);
        CNetNodeInfo::SetText(m_szRootPassword, sizeof(m_szRootPassword), node.m_szPassword);
    }
    CAppLoginCtrl* controller = new CAppLoginCtrl(channelIDs);
    controller->AddObserver(observer);
    // Keeps StopLogin and StopAllLogin out until the controller is listed; a stop in between would
    // not find it.
    CMySingleLock call(&m_CallLock);
    // Started before the login thread can see it: a pass never meets a half-started one.
    controller->Start(node, request, restartOnFailure);
    CMySingleLock list(&m_ListLock);
    AddToList(controller);
    return controller;
}

void CLoginManager::LoginNode(const CLocalNode* node)
{
    if (!node)
        return;
    std::vector<unsigned int> channels;
    if (node->IsPU()) {
        channels = ChannelChildren(node->GetNodeID());
        // A device is not logged in before all its channel nodes exist.
        if (channels.size() < node->GetChannelNum())
            return;
    }
    ConnectData data;
    ReadConnectData(*node, data);
    LoginNode(node->GetNodeType(), node->GetNodeID(), &channels, data.user, data.password,
              data.address, data.port, 0);
}

void CLoginManager::LoginNode(unsigned int type, unsigned int nodeID,
                              std::vector<unsigned int>* channelIDs, const char* user,
                              const char* password, const char* address, unsigned short port,
                              signed char)
{
    // Port 0 belongs to a device that reports itself, as OnAcceptCreateSocket expects, so there is
    // nothing to connect to.
    if (port == 0)
        return;
    CNetNodeInfo record;
    record.m_dwNodeID = nodeID;
    record.m_dwNodeType = type;
    record.m_dwSocket = 0xFFFFFFFF;
    record.m_byFlag = 1;
    record.m_wPort = port;
    CNetNodeInfo::SetText(record.m_szUserName, sizeof(record.m_szUserName), user);
    CNetNodeInfo::SetText(record.m_szPassword, sizeof(record.m_szPassword), password);
    CNetNodeInfo::SetText(record.m_szAddress, sizeof(record.m_szAddress), address);

    // The record describes the node to be reached, the request says who is logging in: this
    // program's own type and id, with the credentials to show.
    _ulmo_net_login_info request;
    std::memset(&request, 0, sizeof(request));
    request.dwNodeType = COURIER_GetCurrentAppNodeType();
    request.dwNodeID = COURIER_GetCurrentAppNodeID();
    if (CTypeCheck::IsPU_s(type)) {
        CNetNodeInfo::SetText(request.szUserName, sizeof(request.szUserName), user);
        CNetNodeInfo::SetText(request.szPassword, sizeof(request.szPassword), password);
    } else if (!CTypeCheck::IsRSU_s(type)) {
        // Transfer and storage servers take the root server's credentials.
        CNetNodeInfo::SetText(request.szUserName, sizeof(request.szUserName), m_szRootUserName);
        CNetNodeInfo::SetText(request.szPassword, sizeof(request.szPassword), m_szRootPassword);
    }
    // Without restart and observer, a failed login is simply deleted by the pass, and another
    // attempt needs a new call.
    LoginServer(record, request, channelIDs, 0, nullptr);
    std::memset(request.szPassword, 0, sizeof(request.szPassword));
}

bool CLoginManager::StopLogin(CAppLoginCtrl* controller)
{
    CMySingleLock call(&m_CallLock);
    m_ListLock.Lock();
    auto it = std::find(m_LoginList.begin(), m_LoginList.end(), controller);
    // The login has already ended and may be deleted. Only the pointer's value was compared, so
    // nothing is read through it.
    if (it == m_LoginList.end()) {
        m_ListLock.Unlock();
        return true;
    }
    EraseFromList(it);
    // Once off the list the controller can no longer be met by a pass, so Stop runs without
    // holding the login thread up, unless the caller holds the lock itself, as StopAllLogin does.
    m_ListLock.Unlock();
    controller->Stop();
    delete controller;
    return true;
}

bool CLoginManager::StopLogin(int nodeID)
{
    CMySingleLock call(&m_CallLock);
    CMySingleLock list(&m_ListLock);
    for (auto it = m_LoginList.begin(); it != m_LoginList.end(); ++it) {
        if ((*it)->GetNodeID() == static_cast<tuint32>(nodeID)) {
            // Only moved here; the next pass stops and deletes it, so the caller does not wait for
            // that. The entry is copied before the erase, which destroys it. Just the first login
            // of the node is taken.
            m_StopList.push_back(*it);
            EraseFromList(it);
            break;
        }
    }
    return true;
}

bool CLoginManager::HasNode(int nodeID)
{
    CMySingleLock list(&m_ListLock);
    // EraseFromList removes a count that reaches 0, so the presence of an entry is enough. A login
    // waiting on the stop list no longer counts.
    return m_LoginCounts.count(static_cast<tuint32>(nodeID)) != 0;
}

void CLoginManager::AddToList(CAppLoginCtrl* controller)
{
    // The caller holds m_ListLock. The controller's node id must not change while it is listed,
    // because EraseFromList finds the count by it.
    m_LoginList.push_back(controller);
    ++m_LoginCounts[controller->GetNodeID()];
}

std::list<CAppLoginCtrl*>::iterator CLoginManager::EraseFromList(
    std::list<CAppLoginCtrl*>::iterator it)
{
    // The id is read through the iterator, so the count is settled before the entry goes. With two
    // logins for one node the first removal leaves 1 and the second drops the entry. The
    // controller itself is not deleted.
    auto count = m_LoginCounts.find((*it)->GetNodeID());
    if (count != m_LoginCounts.end() && --count->second == 0)
        m_LoginCounts.erase(count);
    return m_LoginList.erase(it);
}

void CLoginManager::StopAllLogin()
{
    CMySingleLock call(&m_CallLock);
    CMySingleLock list(&m_ListLock);
    // StopLogin takes both locks again on this thread, so they have to be recursive. Each call
    // removes the front entry, which ends the loop.
    while (!m_LoginList.empty())
        StopLogin(m_LoginList.front());
    // Logins already handed over for stopping are ended here too and do not depend on another
    // pass.
    for (CAppLoginCtrl* controller : m_StopList) {
        controller->Stop();
        delete controller;
    }
    m_StopList.clear();
}

bool CLoginManager::StartAutoReport(unsigned short port)
{
    // The old listener goes first, so the same port can be opened again. If the new one fails,
    // none is left.
    if (m_bListening) {
        CONDUIT_StopListen(m_wListenPort);
        m_bListening = false;
    }
    if (!CONDUIT_StartListen(port, this, 0, 1))
        return false;
    m_wListenPort = port;
    m_bListening = true;
    return true;
}

void CLoginManager::StopAutoReport()
{
    if (!m_bListening)
        return;
    CONDUIT_StopListen(m_wListenPort);
    m_bListening = false;
}

// Ends a reported connection that is turned away before a controller has taken it over.
void CLoginManager::CloseReport(int socket, const char* why)
{
    char line[128];
    std::snprintf(line, sizeof(line), "auto report refused: %s\n", why);
    DEBUG_NORMAL(line);
    CONDUIT_DestroyHNetCommunication(socket);
}

// Takes a connection opened by the device itself. The head names a report id, the tree is searched
// for the device configured with it, and the login then runs on this same socket. Each failed
// check closes the socket and leaves no controller behind.
void CLoginManager::OnAcceptCreateSocket(int socket, unsigned short, unsigned int)
{
    // Waits for the head at most the socket library's receive limit.
    DEVICE_TYPE_DEF::_net_device_type_info head;
    std::memset(&head, 0, sizeof(head));
    const int got = CONDUIT_Recv_Immediate(socket, reinterpret_cast<char*>(&head), sizeof(head), 1);
    // A partly received head counts as none, and reports are also refused while the manager is not
    // running.
    if (got != static_cast<int>(sizeof(head)) || head.dwMagic != DEVICE_TYPE_DEF::HEAD_MAGIC ||
        !m_bRunning) {
        CloseReport(socket, "no head");
        return;
    }

    _ulmo_net_login_info request;
    std::memset(&request, 0, sizeof(request));
    request.dwNodeType = COURIER_GetCurrentAppNodeType();
    request.dwNodeID = COURIER_GetCurrentAppNodeID();
    sockaddr_in local;
    if (CONDUIT_GetLocalIP(socket, local)) {
        // The port is turned into host byte order, while the address below stays in network order.
        request.wLocalPort = ntohs(local.sin_port);
        request.dwLocalIP = local.sin_addr.s_addr;
        CONDUIT_GetHostMAC(local.sin_addr.s_addr, request.byMAC, 6);
    }

    if (head.dwKind != DEVICE_TYPE_DEF::KIND_DVR && head.dwKind != DEVICE_TYPE_DEF::KIND_IPC) {
        CloseReport(socket, "device kind");
        return;
    }

    unsigned int deviceID = 0;
    unsigned int deviceType = 0;
    {
        COneTypeIterator devices(0x101);
        while (devices.HasNext()) {
            CLocalNode* device = devices.GetNext();
            // Starts at 1 so that an unset value cannot pass for 0, the port that marks a
            // self-reporting device.
            tuint16 port = 1;
            char address[64] = {0};
            if (!device || !device->GetPort(port) || port != 0)
                continue;
            device->GetConnectIP(address, sizeof(address), nullptr, 0);
            // Such a device keeps its report id in the address field: the text "1042" matches
            // dwReportID 1042.
            if (static_cast<tuint32>(std::atoi(address)) == head.dwReportID) {
                deviceID = device->GetNodeID();
                deviceType = device->GetNodeType();
                break;
            }
        }
    }
    if (deviceID == 0) {
        CloseReport(socket, "unknown report id");
        return;
    }
    if (COURIER_HasNetNode(deviceID)) {
        CloseReport(socket, "already connected");
        return;
    }

    // No channel nodes means the device's nodes have not been created yet. The special id set
    // below is what FinishLoggedIn recognises as a first connection; once the channels exist, a
    // later report logs in with the program's own id.
    std::vector<unsigned int> channels = ChannelChildren(deviceID);
    if (channels.empty())
        request.dwNodeID = FIRST_CONNECT_NODE_ID;

    CAppLoginCtrl* controller = new CAppLoginCtrl(&channels);
    CMySingleLock call(&m_CallLock);
    // Started before it is listed, for the same reason as in LoginServer.
    controller->StartDevice(socket, deviceID, deviceType, request);
    CMySingleLock list(&m_ListLock);
    AddToList(controller);
}

// The manager does not own the observer. One added twice is told twice, and each removal takes out
// one entry. Neither method may be called from inside the notice, which is walking this vector.
void CLoginManager::AddAutoReportFirstConnect(CAutoReportDevObserver* observer)
{
    CMySingleLock guard(&m_AutoReportLock);
    m_AutoReportObservers.push_back(observer);
}

void CLoginManager::DelAutoReportFirstConnect(CAutoReportDevObserver* observer)
{
    CMySingleLock guard(&m_AutoReportLock);
    auto it = std::find(m_AutoReportObservers.begin(), m_AutoReportObservers.end(), observer);
    if (it != m_AutoReportObservers.end())
        m_AutoReportObservers.erase(it);
}
