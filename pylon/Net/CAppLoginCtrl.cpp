/*
 * Carries one login to a device from connecting to the reply, as a state machine advanced by
 * polling. Start opens a connection, while StartDevice takes over a socket that is already
 * connected. Repeated RefreshState calls collect the connect result, check the device's head where
 * one is expected, and later pick up the login reply. Login belongs between these steps: it needs
 * the connected socket and leaves the object in STATE_LOGIN_SENT for RefreshState. Failures are
 * recorded as an error code and a state, and observers hear of them only through a separate
 * NotifyObserver call.
 */
#include "CAppLoginCtrl.h"

#include "CLoginStateObserver.h"
#include "CPFTime.h"
#include "CPylonTiming.h"
#include "Conduit.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>

using namespace NET_LOGIN_DEFINE;

namespace {

// Tells for which node types the device must send its head before the login may go on. Type 0 is
// included because the head is what settles an undecided type; types not listed count as connected
// as soon as the connect succeeds.
bool ReadsHead(tuint32 nodeType)
{
    return nodeType == 0 || nodeType == 258 || nodeType == 259 || nodeType == 260 ||
           nodeType == 265;
}

void CutText(char* field, size_t size, const char* text)
{
    CNetNodeInfo::SetText(field, size, text);
}

} // namespace

CAppLoginCtrl::CAppLoginCtrl(std::vector<unsigned int>* channelIDs)
    : m_bRestartOnFailure(0), m_iConnectHandle(0), m_pResult(nullptr), m_pNetNode(nullptr),
      m_ullRestartTime(0), m_dwErrorCode(0), m_pExtraData(nullptr), m_ullExtraLength(0),
      m_byAutoReport(0), m_bConnectDone(false), m_iHeadBytes(0), m_HeadDeadline(0)
{
    std::memset(&m_LoginInfo, 0, sizeof(m_LoginInfo));
    std::memset(&m_SuccessInfo, 0, sizeof(m_SuccessInfo));
    std::memset(m_HeadBuffer, 0, sizeof(m_HeadBuffer));
    m_State.SetValue(STATE_CREATED);
    m_NodeInfo.m_dwSocket = 0;
    m_NodeInfo.m_byFlag = 1;
    // The list is copied, so the caller's vector need not outlive the call. A null pointer leaves
    // it empty, and Login then passes a null array with count 0.
    if (channelIDs)
        m_ChannelIDs = *channelIDs;
}

CAppLoginCtrl::~CAppLoginCtrl()
{
    FreeResource();
    delete[] m_pExtraData;
    std::memset(&m_LoginInfo, 0, sizeof(m_LoginInfo));
}

// Returns true even when no connection could be begun; the caller learns of that from
// STATE_CONNECT_FAILED.
bool CAppLoginCtrl::Start(const CNetNodeInfo& node, const _ulmo_net_login_info& request,
                          signed char restartOnFailure)
{
    m_bRestartOnFailure = restartOnFailure;
    // Restart passes this object's own members, so the copies are skipped when source and target
    // are the same.
    if (&request != &m_LoginInfo)
        m_LoginInfo = request;
    if (&node != &m_NodeInfo)
        m_NodeInfo.Copy(node);
    m_State.SetValue(STATE_CONNECTING);
    m_bConnectDone = false;
    m_iHeadBytes = 0;
    if (std::strchr(m_NodeInfo.m_szAddress, '.'))
        m_iConnectHandle = CONDUIT_AddConnect(0, m_NodeInfo.m_szAddress, m_NodeInfo.m_wPort);
    else
        m_iConnectHandle = CONDUIT_AddConnectByP2P(0, m_NodeInfo.m_szAddress, m_NodeInfo.m_wPort);
    if (m_iConnectHandle == 0)
        Fail(ERR_NO_CONNECTION, STATE_CONNECT_FAILED);
    // Zero means that no restart wait is running, so the next Restart begins a fresh one.
    m_ullRestartTime = 0;
    return true;
}

// Enters at STATE_CONNECTED, so RefreshState neither waits for a connect result nor reads a head.
// The given socket serves as both connect handle and node socket.
bool CAppLoginCtrl::StartDevice(int socket, unsigned int nodeID,
                                CTypeCheck::_ulmo_node_type_def_ type,
                                const _ulmo_net_login_info& request)
{
    m_byAutoReport = 1;
    m_LoginInfo = request;
    m_iConnectHandle = socket;
    m_NodeInfo.m_dwSocket = static_cast<tuint32>(socket);
    m_NodeInfo.m_byFlag = 1;
    m_NodeInfo.m_dwNodeID = nodeID;
    m_NodeInfo.m_dwNodeType = type;
    // Reaches the transport's node description only, never the login request.
    CNetNodeInfo::SetText(m_NodeInfo.m_szUserName, sizeof(m_NodeInfo.m_szUserName), "admin");
    sockaddr_in peer;
    // If the peer address cannot be read, the address field stays as it was.
    if (CONDUIT_GetRemoteIP(socket, peer))
        CNetNodeInfo::SetText(m_NodeInfo.m_szAddress, sizeof(m_NodeInfo.m_szAddress),
                              inet_ntoa(peer.sin_addr));
    m_State.SetValue(STATE_CONNECTED);
    return true;
}

// Only records the outcome. It closes nothing and calls no observer, so the caller must release
// the connection or node itself.
void CAppLoginCtrl::Fail(tuint32 error, int state)
{
    m_dwErrorCode = error;
    m_State.SetValue(state);
}

// One polling step. Connect result and head are handled in sequence, so a head that has already
// arrived is taken in the same call. A connect result of 1 is success and a negative one failure;
// with 0 the state stays and the next call asks again.
void CAppLoginCtrl::RefreshState()
{
    if (m_State == STATE_CONNECTING) {
        if (!m_bConnectDone) {
            int result = 0;
            if (!CONDUIT_PopConnectResult(m_iConnectHandle, result))
                return;
            m_NodeInfo.m_dwSocket = static_cast<tuint32>(m_iConnectHandle);
            m_NodeInfo.m_byFlag = 1;
            if (result == 1) {
                if (ReadsHead(m_NodeInfo.m_dwNodeType)) {
                    m_bConnectDone = true;
                    // Times here count in units of 100 ns, 10000 to the millisecond: a wait of
                    // 3000 ms adds 30,000,000.
                    m_HeadDeadline = CPylonTiming::Now() +
                                     static_cast<_file_time>(CPylonTiming::HeadWaitMs()) * 10000ULL;
                } else {
                    m_State.SetValue(STATE_CONNECTED);
                }
            } else if (result < 0) {
                Fail(ERR_NO_CONNECTION, STATE_CONNECT_FAILED);
            }
        }
        if (m_bConnectDone && m_State == STATE_CONNECTING)
            ReadHead();
    }
    if (m_State == STATE_LOGIN_SENT)
        WaitReply();
}

// Collects the head over several calls: with 10 bytes held, the next read asks for HEAD_LENGTH
// minus 10 and stores them at offset 10. A zero or negative read result does not end the attempt;
// only the deadline does. Completeness is tested first, so a head completed in this call is
// accepted even if the deadline has just passed.
void CAppLoginCtrl::ReadHead()
{
    // Takes what has arrived without waiting, so a silent peer holds up no other login.
    const int want = DEVICE_TYPE_DEF::HEAD_LENGTH - m_iHeadBytes;
    int got = CONDUIT_Recv_Immediate(m_iConnectHandle,
                                     reinterpret_cast<char*>(m_HeadBuffer) + m_iHeadBytes, want, 0);
    if (got > 0)
        m_iHeadBytes += std::min(got, want);
    if (m_iHeadBytes == DEVICE_TYPE_DEF::HEAD_LENGTH) {
        DEVICE_TYPE_DEF::_net_device_type_info head;
        std::memcpy(&head, m_HeadBuffer, sizeof(head));
        AcceptHead(head);
    } else if (CPylonTiming::Now() >= m_HeadDeadline) {
        RejectHead();
    }
}

// Compares the type the device reports with the configured one. Type 0 adopts the reported type,
// an equal type passes, and 258 becomes 265 for KIND_TARN_NVR; a device configured as 259 that
// maps to 260 is rejected. The variable type is a reference into m_NodeInfo, so a changed type
// also holds for later restarts.
void CAppLoginCtrl::AcceptHead(const DEVICE_TYPE_DEF::_net_device_type_info& head)
{
    if (head.dwMagic != DEVICE_TYPE_DEF::HEAD_MAGIC) {
        RejectHead();
        return;
    }
    const tuint32 mapped = DEVICE_TYPE_DEF::KindToNodeType(head.dwKind);
    tuint32& type = m_NodeInfo.m_dwNodeType;
    if (mapped == 0) {
        RejectHead();
    } else if (type == 0) {
        type = mapped;
        m_LoginInfo.dwNodeType = mapped;
        m_State.SetValue(STATE_CONNECTED);
    } else if (mapped == type) {
        m_State.SetValue(STATE_CONNECTED);
    } else if (head.dwKind == DEVICE_TYPE_DEF::KIND_TARN_NVR && type == 258) {
        type = 265; // a recorder configured as the maker's DVR that is a network recorder
        m_State.SetValue(STATE_CONNECTED);
    } else {
        RejectHead();
    }
}

void CAppLoginCtrl::RejectHead()
{
    Fail(ERR_TYPE_MISMATCH, STATE_CONNECT_FAILED);
    CloseConnection();
}

void CAppLoginCtrl::CloseConnection()
{
    CONDUIT_DelConnect(m_iConnectHandle);
    CONDUIT_DestroyHNetCommunication(m_iConnectHandle);
    m_iConnectHandle = 0;
}

// Waits only briefly per call, so the state machine keeps its pace; the total wait is measured by
// m_ReplyTimer, which Login starts. The event must be signalled before the result fields are read.
void CAppLoginCtrl::WaitReply()
{
    if (!m_pResult || !m_pResult->m_pEvent)
        return;
    unsigned long long elapsedUs = 0;
    if (m_pResult->m_pEvent->WaitEvent(5) == WAIT_TIMEOUT) {
        m_ReplyTimer.Timekeeper(CPylonTiming::Now(), elapsedUs);
        if (elapsedUs >= CPylonTiming::LoginReplyLimitUs()) {
            // The node pointer stays set after this call, because FreeResource still has to give
            // back the reference held under LOGIN_REF_KEY.
            COURIER_DelNetNode(m_pNetNode);
            Fail(ERR_LOGIN_TIMEOUT, STATE_LOGIN_FAILED);
        }
        return;
    }
    CBufferData* reply = m_pResult->m_pReply;
    const unsigned char* bytes = reply ? reply->GetBufferData() : nullptr;
    const int length = reply ? reply->GetBufferDataLen() : 0;
    if (m_pResult->m_bSucceeded) {
        std::memset(&m_SuccessInfo, 0, sizeof(m_SuccessInfo));
        const int recordLength = static_cast<int>(sizeof(m_SuccessInfo));
        // The fixed record comes first and the rest is extra data. If the record had 100 bytes, a
        // reply of 130 would leave 30 extra bytes, and one of 60 would fill 60 and leave the other
        // 40 zero.
        if (bytes)
            std::memcpy(&m_SuccessInfo, bytes, static_cast<size_t>(std::min(length, recordLength)));
        if (bytes && length > recordLength) {
            delete[] m_pExtraData;
            m_ullExtraLength = static_cast<unsigned long long>(length - recordLength);
            m_pExtraData = new char[m_ullExtraLength];
            std::memcpy(m_pExtraData, bytes + recordLength, m_ullExtraLength);
        }
        m_State.SetValue(STATE_LOGGED_IN);
        return;
    }
    COURIER_DelNetNode(m_pNetNode);
    tuint32 error = ERR_COMMAND_FAILED;
    // A failure reply carries its error code in the first four bytes; a missing or shorter reply
    // keeps ERR_COMMAND_FAILED.
    if (bytes && length >= 4)
        std::memcpy(&error, bytes, 4);
    Fail(error, STATE_LOGIN_FAILED);
}

// Sends the client's head where needed, registers the socket as a transport node, then sends the
// login request. It does not wait for the answer: true means only that the request went out, and
// WaitReply finds the result.
bool CAppLoginCtrl::Login()
{
    const int socket = static_cast<int>(m_NodeInfo.m_dwSocket);
    if (!CTypeCheck::IsPU_s(m_NodeInfo.m_dwNodeType)) {
        DEVICE_TYPE_DEF::_net_device_type_info head;
        std::memset(&head, 0, sizeof(head));
        head.dwMagic = DEVICE_TYPE_DEF::HEAD_MAGIC;
        head.dwKind = DEVICE_TYPE_DEF::KIND_CLIENT;
        head.dwNodeType = COURIER_GetCurrentAppNodeType();
        head.dwOne = 1;
        // A partly sent head counts as a failure, since the peer could not make sense of what
        // follows.
        if (CONDUIT_Send_Immediate(socket, reinterpret_cast<char*>(&head), sizeof(head)) <
            static_cast<int>(sizeof(head))) {
            CONDUIT_UnRegisterNode(socket);
            Fail(ERR_NETWORK, STATE_LOGIN_FAILED);
            return false;
        }
    }

    // The local address is read before the transport takes the socket over.
    sockaddr_in local;
    if (CONDUIT_GetLocalIP(m_iConnectHandle, local)) {
        // The port is converted to host order, but the IP address stays in network order, as the
        // socket call gives it.
        m_LoginInfo.wLocalPort = ntohs(local.sin_port);
        m_LoginInfo.dwLocalIP = local.sin_addr.s_addr;
        CONDUIT_GetHostMAC(local.sin_addr.s_addr, m_LoginInfo.byMAC, 6);
    }

    NET_NODE_INFO description;
    description.dwNodeID = m_NodeInfo.m_dwNodeID;
    description.dwNodeType = m_NodeInfo.m_dwNodeType;
    description.dwSocket = m_NodeInfo.m_dwSocket;
    description.byFlag = m_NodeInfo.m_byFlag;
    CutText(description.szName, sizeof(description.szName), m_NodeInfo.m_szName);
    CutText(description.szAddress, sizeof(description.szAddress), m_NodeInfo.m_szAddress);
    CutText(description.szUserName, sizeof(description.szUserName), m_NodeInfo.m_szUserName);
    CutText(description.szPassword, sizeof(description.szPassword), m_NodeInfo.m_szPassword);
    description.wPort = m_NodeInfo.m_wPort;
    const bool added = COURIER_AddNetNode(description, m_ChannelIDs.empty() ? nullptr : m_ChannelIDs.data(),
                                          static_cast<int>(m_ChannelIDs.size()), &m_pNetNode);
    std::memset(description.szPassword, 0, sizeof(description.szPassword));
    if (!added) {
        // Null makes FreeResource close the connection itself instead of dropping a node
        // reference.
        m_pNetNode = nullptr;
        Fail(ERR_NETWORK, STATE_LOGIN_FAILED);
        return false;
    }

    m_pResult = new CCmdProcParameter;
    m_pResult->m_pEvent = new CMyEvent(0, 0);
    // This reference belongs to the login object and is given back by Release in FreeResource. The
    // event and the reference must exist before the request is sent, as the reply is reported
    // through this object.
    m_pResult->AddRef();
    m_State.SetValue(STATE_LOGIN_SENT);

    if (!m_pNetNode->Login(m_LoginInfo, m_pResult)) {
        COURIER_DelNetNode(m_pNetNode);
        Fail(ERR_NETWORK, STATE_LOGIN_FAILED);
        return false;
    }
    m_ReplyTimer.StopTiming();
    m_ReplyTimer.StartTiming(0);
    unsigned long long anchored = 0;
    m_ReplyTimer.Timekeeper(CPylonTiming::Now(), anchored); // the wait counts from here
    return true;
}

// Meant to be called repeatedly. The first call only notes the time, and later ones return until
// the clock has advanced by 3: noted at 100, calls at 101 and 102 do nothing and one at 103
// restarts.
void CAppLoginCtrl::Restart()
{
    const tuint64 now = CPFTime::GetTime();
    if (m_ullRestartTime == 0) {
        m_ullRestartTime = now;
        return;
    }
    if (now - m_ullRestartTime < 3)
        return;
    // Close has to come first, because FreeResource drops the reference and clears the pointer.
    if (m_pNetNode)
        m_pNetNode->Close();
    FreeResource();
    Start(m_NodeInfo, m_LoginInfo, m_bRestartOnFailure);
}

// Chooses the shutdown by how far the login got: before a node exists the connection is removed
// directly, afterwards through the node. The state value is left unchanged, and the node reference
// and result object remain for FreeResource.
bool CAppLoginCtrl::Stop()
{
    const int state = m_State;
    if (state == STATE_CONNECTING) {
        CONDUIT_DelConnect(m_iConnectHandle);
        CONDUIT_DestroyHNetCommunication(m_iConnectHandle);
    } else if (state == STATE_CONNECT_FAILED || state == STATE_CONNECTED) {
        CONDUIT_DelConnect(m_iConnectHandle);
        CONDUIT_DestroyHNetCommunication(static_cast<int>(m_NodeInfo.m_dwSocket));
        m_NodeInfo.m_dwSocket = 0;
    } else if (m_pNetNode) {
        m_pNetNode->Close();
        COURIER_DelNetNode(m_pNetNode);
    }
    m_iConnectHandle = 0;
    return true;
}

// Used by the destructor and by Restart. With a node, only this object's reference is dropped;
// without one, the connection is closed here. Clearing both pointers prevents a second release.
void CAppLoginCtrl::FreeResource()
{
    if (m_pNetNode) {
        m_pNetNode->DecReference(LOGIN_REF_KEY);
        m_pNetNode = nullptr;
    } else {
        CloseConnection();
    }
    if (m_pResult) {
        m_pResult->Release();
        m_pResult = nullptr;
    }
}

void CAppLoginCtrl::AddObserver(CLoginStateObserver* observer)
{
    if (!observer)
        return;
    // Removing first keeps an observer registered once; adding it again moves it to the end of the
    // calling order.
    m_Observers.remove(observer);
    m_Observers.push_back(observer);
}

void CAppLoginCtrl::DeleteObserver(CLoginStateObserver* observer)
{
    auto it = std::find(m_Observers.begin(), m_Observers.end(), observer);
    if (it != m_Observers.end())
        m_Observers.erase(it);
}

void CAppLoginCtrl::NotifyObserver(int state, unsigned int error, _net_login_success_info* info,
                                   const char* extra, unsigned long extraLength)
{
    for (auto it = m_Observers.begin(); it != m_Observers.end();) {
        // The iterator moves on before the call, so an observer may withdraw itself while being
        // notified. It must not withdraw the one after it, to which the iterator already points.
        CLoginStateObserver* observer = *it++;
        observer->UpdateLoginState(state, error, info, extra, extraLength);
    }
}
