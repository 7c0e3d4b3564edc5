/*
 * Sends requests to devices and servers, either waiting for the answer or queueing them. A queued
 * request is put in the pending list by Execute and stays there until Run is called with its task
 * id; Run moves it to the ready list, where pool workers serve it and report to its observer. Test
 * logins take a separate path: one runs at a time, the others queue, and UpdateLoginState finishes
 * the current one and starts the next. Each list has its own lock, and items own their parameters
 * until FreeItem.
 */
#include "CAppCommonCtrl.h"

#include "CCmdProcParamColorSet.h"
#include "CCmdProcParamConfig.h"
#include "CCmdProcParamGetPTZConfig.h"
#include "CCmdProcParamPTZControl.h"
#include "CCmdProcParamRecEvent.h"
#include "CCmdProcParamSearchLog.h"
#include "CCmdProcParamSetAlarmOut.h"
#include "CCmdProcParamSetTime.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CLoginManager.h"
#include "CMarkupSTL.h"
#include "CMySingleLock.h"
#include "CNetNodeInfo.h"
#include "CSysHelper.h"
#include "CWaitObserver.h"
#include "Garnet.h"

#include <cstring>

using namespace NET_LOGIN_DEFINE;

namespace {

// Generated ids fill the upper half of the 32-bit range, so 0 is never one of them and can mean
// failure.
const tuint32 kFirstTaskID = 0x80000000;
const tuint32 kNodeNotFound = 0x2000000B;

// A node of the tree with its device and channel index (a device is its own device).
struct NamedNode
{
    bool found = false;
    tuint32 device = 0;
    tuint8 channelIndex = 0;
};

// Sets the last error itself when the node is missing, so callers just return 0.
NamedNode Lookup(tuint32 nodeID)
{
    NamedNode named;
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    if (!node) {
        CSysHelper::SetLastError(kNodeNotFound);
        return named;
    }
    named.found = true;
    named.device = node->IsChannel() ? node->GetDevID() : nodeID;
    named.channelIndex = static_cast<tuint8>(node->GetChannelNum());
    return named;
}

// Copies bytes, because the payload offsets need not be aligned for a 32-bit store. The byte order
// is that of the host.
void Put32(unsigned char* p, tuint32 v)
{
    std::memcpy(p, &v, 4);
}

// Finds nothing, and does nothing, when the login ended before a connection node existed.
void DeleteTestConnection()
{
    CNetNodeIterator it(FIRST_CONNECT_NODE_ID);
    if (CNetNode* node = it.GetNode())
        COURIER_DelNetNode(node);
}

// With terminated set, the closing NUL counts in the length: a text of 10 bytes gives a buffer of
// 11. The caller receives one reference and gives it back with Dec.
CBufferData* NewBuffer(const std::string& text, bool terminated)
{
    const int length = static_cast<int>(text.size()) + (terminated ? 1 : 0);
    CBufferData* buffer = new CBufferData(text.c_str(), length, 1);
    buffer->Add();
    return buffer;
}

} // namespace

CAppCommonCtrl::CAppCommonCtrl()
    : m_dwNextID(kFirstTaskID), m_bInitial(0), m_bRunning(0),
      m_Pool(2, 30, true), m_pTestLogin(nullptr)
{}

CAppCommonCtrl::~CAppCommonCtrl()
{
    // The pool goes first, because its workers take items from the lists that are freed next. Test
    // logins are not touched by Quit, so they are ended here.
    m_Pool.Destroy();
    ClearAllExecute();
    AbortTestLogins();
}

int CAppCommonCtrl::Initial()
{
    m_bInitial = 1;
    return 0;
}

int CAppCommonCtrl::Start()
{
    // Set before the worker is started, since RequestOP hands this flag to the serving loop.
    m_bRunning = 1;
    m_Pool.Run(&CAppCommonCtrl::RequestOPProc, this, ThreadPriorityNormal);
    return 1;
}

void CAppCommonCtrl::Stop()
{
    // The flag drops before the wait, so that the workers being waited for can see it.
    m_bRunning = 0;
    m_Observers.WaitForWorkers();
}

void CAppCommonCtrl::Quit()
{
    m_Pool.Destroy();
    ClearAllExecute();
    m_bInitial = 0;
}

// An item owns its parameter and the one waiter reference Execute took. The waiter is released
// first, because its pointer lives inside the parameter.
void CAppCommonCtrl::FreeItem(RequestItem* item)
{
    if (item->param && item->param->m_pWaiter)
        item->param->m_pWaiter->Release();
    delete item->param;
    delete item;
}

// Frees requests without telling their observers. The two locks are taken one after the other, not
// nested, so this cannot deadlock with Run, which nests them.
void CAppCommonCtrl::ClearAllExecute()
{
    {
        CMySingleLock guard(&m_ReadyLock);
        for (RequestItem* item : m_ReadyList)
            FreeItem(item);
        m_ReadyList.clear();
    }
    CMySingleLock guard(&m_PendingLock);
    for (RequestItem* item : m_PendingList)
        FreeItem(item);
    m_PendingList.clear();
}

tuint32 CAppCommonCtrl::CreateOptID()
{
    CMySingleLock guard(&m_IDLock);
    const tuint32 id = m_dwNextID;
    // Wraps within the upper half: after 0xFFFFFFFF comes 0x80000000, not 0.
    m_dwNextID = id == 0xFFFFFFFF ? kFirstTaskID : id + 1;
    return id;
}

void CAppCommonCtrl::SetNextOptID(tuint32 id)
{
    CMySingleLock guard(&m_IDLock);
    // A start below the range is raised to its beginning, so 5 becomes 0x80000000.
    m_dwNextID = id < kFirstTaskID ? kFirstTaskID : id;
}

// Only queues the request; nothing is sent until Run is called with the returned id. Takes
// ownership of param. A nonzero taskID is used as given, so several requests can share one id and
// be released together.
tuint32 CAppCommonCtrl::Execute(tuint32 command, tuint32 reportedNodeID, void* context,
                                CCmdProcParam* param, tuint32 targetNodeID, CWaitObserver* observer,
                                tuint32 taskID)
{
    // This reference belongs to the item, so the caller may drop its own as soon as Execute
    // returns.
    if (param && param->m_pWaiter)
        param->m_pWaiter->AddRef();
    RequestItem* item
        = new RequestItem{taskID, command, targetNodeID, reportedNodeID, param, context, observer};
    // Held through the return: once it is released, another thread may run or free the item, and
    // its taskID could no longer be read.
    CMySingleLock guard(&m_PendingLock);
    if (item->taskID == 0)
        item->taskID = CreateOptID();
    m_PendingList.push_back(item);
    return item->taskID;
}

void CAppCommonCtrl::Run(tuint32 taskID)
{
    // Before Initial and after Quit the request is left in the pending list.
    if (!m_bInitial)
        return;
    {
        // Holding both locks makes the move one step for other threads. Code that nests these
        // locks must also take pending before ready.
        CMySingleLock pending(&m_PendingLock);
        CMySingleLock ready(&m_ReadyLock);
        // Goes through the whole list instead of stopping at the first hit, because requests may
        // share an id. Their order is kept.
        for (auto it = m_PendingList.begin(); it != m_PendingList.end();) {
            if ((*it)->taskID == taskID) {
                m_ReadyList.push_back(*it);
                it = m_PendingList.erase(it);
            } else {
                ++it;
            }
        }
    }
    m_Pool.Run(&CAppCommonCtrl::RequestOPProc, this, ThreadPriorityNormal);
}

void* CAppCommonCtrl::RequestOPProc(void* param)
{
    static_cast<CAppCommonCtrl*>(param)->RequestOP();
    return nullptr;
}

void CAppCommonCtrl::RequestOP()
{
    // The loop itself is in Serve; the first function gives it a copy of the item's fields, the
    // second the way to free an item with its parameter and waiter.
    m_Observers.Serve(
        m_ReadyList, m_ReadyLock, m_bInitial, m_bRunning,
        [](const RequestItem& item) {
            return CRequestSupport::Queued{item.taskID, item.command, item.targetNodeID,
                                           item.reportedNodeID, item.param, item.context,
                                           item.observer};
        },
        [this](RequestItem* item) { FreeItem(item); });
}

// Common end of the request functions. Synchronous mode returns the result of RunSync. Otherwise
// the return value is the task id to pass to Run, and reply stays null because the answer goes to
// the observer.
tuint32 CAppCommonCtrl::Dispatch(Request& request, NET_CLIENT_WAITMODE mode, CBufferData** reply,
                                 void* context, CWaitObserver* observer)
{
    if (reply)
        *reply = nullptr;
    if (mode == NET_CLIENT_SYNC)
        return CRequestSupport::RunSync(request.command, request.target, request.param, reply,
                                        request.noWait);
    CCmdProcParameter* holder = CRequestSupport::NewHolder();
    // Must be set before Execute, which takes the item's reference through this field.
    request.param->m_pWaiter = holder;
    const tuint32 id = Execute(request.command, request.reported, context, request.param,
                               request.target, observer, 0);
    holder->Release(); // the item keeps its own reference
    return id;
}

tuint32 CAppCommonCtrl::RequestDeviceDiskInfo(tuint32 device, NET_CLIENT_WAITMODE mode,
                                              CBufferData** reply, void* context,
                                              CWaitObserver* observer)
{
    return RequestDeviceControl(0x90D, device, mode, reply, context, observer);
}

tuint32 CAppCommonCtrl::RequestDeviceControl(tuint32 command, tuint32 device,
                                             NET_CLIENT_WAITMODE mode, CBufferData** reply,
                                             void* context, CWaitObserver* observer)
{
    // A control request is a configuration request without a body.
    return RequestDeviceCfgSaveOrGet(command, device, nullptr, 0, mode, reply, context, observer);
}

tuint32 CAppCommonCtrl::RequestDeviceCfgSaveOrGet(tuint32 command, tuint32 device, const char* body,
                                                  int length, NET_CLIENT_WAITMODE mode,
                                                  CBufferData** reply, void* context,
                                                  CWaitObserver* observer)
{
    if (reply)
        *reply = nullptr;
    if (!Lookup(device).found)
        return 0;
    CCmdProcParamConfig* param = new CCmdProcParamConfig;
    // A null body or a length of 0 or less is sent as no data, so a null body with length 5 still
    // copies nothing.
    param->SetDataCopy(body, body && length > 0 ? static_cast<tuint32>(length) : 0);
    param->m_dwTargetNodeID = device;
    Request request;
    request.command = command;
    request.target = device;
    request.reported = device;
    request.param = param;
    return Dispatch(request, mode, reply, context, observer);
}

tuint32 CAppCommonCtrl::RequestDeviceLog(tuint32 device, tuint32 start, tuint32 end,
                                         NET_CLIENT_WAITMODE mode, CBufferData** reply,
                                         void* context, CWaitObserver* observer)
{
    if (reply)
        *reply = nullptr;
    if (!Lookup(device).found)
        return 0;
    CCmdProcParamSearchLog* param = new CCmdProcParamSearchLog;
    // The period starts at offset 4; the first four bytes keep what the constructor put there.
    Put32(param->m_Payload + 4, start);
    Put32(param->m_Payload + 8, end);
    param->m_dwTargetNodeID = device;
    Request request;
    request.command = 0x403;
    request.target = device;
    request.reported = device;
    request.param = param;
    return Dispatch(request, mode, reply, context, observer);
}

tuint32 CAppCommonCtrl::SetDevAlarmOut(tuint32 device, int index, signed char on)
{
    if (!Lookup(device).found)
        return 0;
    CCmdProcParamSetAlarmOut* param = new CCmdProcParamSetAlarmOut;
    param->m_dwPayload = static_cast<tuint32>(index);
    param->m_dwTargetNodeID = device;
    Request request;
    // The command carries the switch position, and the payload holds just the output's index. Any
    // nonzero value of on counts as on.
    request.command = on ? 0xD01 : 0xD02;
    request.target = device;
    request.param = param;
    return Dispatch(request, NET_CLIENT_SYNC, nullptr, nullptr, nullptr);
}

tuint32 CAppCommonCtrl::PTZControl(tuint32 command, tuint32 channel, tuint32 ptzCommand,
                                   tuint32 value1, tuint32 value2, NET_CLIENT_WAITMODE mode,
                                   void* context, CWaitObserver* observer)
{
    const NamedNode named = Lookup(channel);
    if (!named.found)
        return 0;
    CCmdProcParamPTZControl* param = new CCmdProcParamPTZControl;
    // The payload order differs from the argument order: value2 comes first, then value1, the
    // channel and the PTZ command, with the channel index in byte 16.
    Put32(param->m_Payload, value2);
    Put32(param->m_Payload + 4, value1);
    Put32(param->m_Payload + 8, channel);
    Put32(param->m_Payload + 12, ptzCommand);
    param->m_Payload[16] = named.channelIndex;
    param->m_dwTargetNodeID = named.device;
    Request request;
    // The request goes to the device that owns the channel, while the channel is the node reported
    // back.
    request.command = command;
    request.target = named.device;
    request.reported = channel;
    request.param = param;
    request.noWait = true;
    return Dispatch(request, mode, nullptr, context, observer);
}

tuint32 CAppCommonCtrl::RequestPTZInfo(tuint32 command, tuint32 channel, NET_CLIENT_WAITMODE mode,
                                       CBufferData** reply, void* context, CWaitObserver* observer)
{
    if (reply)
        *reply = nullptr;
    const NamedNode named = Lookup(channel);
    if (!named.found)
        return 0;
    CCmdProcParamGetPTZConfig* param = new CCmdProcParamGetPTZConfig;
    // The eight bytes are the channel id, the index and three zeros. On a little-endian host,
    // channel 0x1234 with index 2 becomes 0x0000000200001234 in the 64-bit field.
    unsigned char payload[8] = {0};
    Put32(payload, channel);
    payload[4] = named.channelIndex;
    std::memcpy(&param->m_ullPayload, payload, sizeof(payload));
    param->m_dwTargetNodeID = named.device;
    Request request;
    request.command = command;
    request.target = named.device;
    request.reported = channel;
    request.param = param;
    return Dispatch(request, mode, reply, context, observer);
}

tuint32 CAppCommonCtrl::SetChannelColor(tuint32 channel, long brightness, long contrast, long hue,
                                        long saturation)
{
    const NamedNode named = Lookup(channel);
    if (!named.found)
        return 0;
    CCmdProcParamColorSet* param = new CCmdProcParamColorSet;
    Put32(param->m_Payload, channel);
    param->m_Payload[4] = named.channelIndex;
    // The values start at offset 8, after the channel and its index. Saturation is written before
    // hue, the reverse of the argument order.
    Put32(param->m_Payload + 8, static_cast<tuint32>(brightness));
    Put32(param->m_Payload + 12, static_cast<tuint32>(contrast));
    Put32(param->m_Payload + 16, static_cast<tuint32>(saturation));
    Put32(param->m_Payload + 20, static_cast<tuint32>(hue));
    param->m_dwTargetNodeID = named.device;
    Request request;
    request.command = 0x913;
    request.target = named.device;
    request.param = param;
    request.noWait = true;
    return Dispatch(request, NET_CLIENT_SYNC, nullptr, nullptr, nullptr);
}

tuint32 CAppCommonCtrl::ChangeDevTime(tuint32 device, tuint16 year, tuint16 month, tuint16 day,
                                      tuint16 hour, tuint16 minute, tuint16 second)
{
    if (!Lookup(device).found)
        return 0;
    CCmdProcParamSetTime* param = new CCmdProcParamSetTime;
    // Six 16-bit values in a row, 12 bytes in all: the year at offset 0, the month at 2 and the
    // second at 10.
    const tuint16 fields[6] = {year, month, day, hour, minute, second};
    std::memcpy(param->m_Payload, fields, sizeof(fields));
    param->m_dwTargetNodeID = device;
    Request request;
    request.command = 0x914;
    request.target = device;
    request.param = param;
    return Dispatch(request, NET_CLIENT_SYNC, nullptr, nullptr, nullptr);
}

tuint32 CAppCommonCtrl::PlaybackRequestEvent(tuint32 channel, tuint32 typeMask, tuint64 start,
                                             tuint64 end, signed char fromDevice,
                                             NET_CLIENT_WAITMODE mode, CBufferData** reply,
                                             void* context, CWaitObserver* observer)
{
    if (reply)
        *reply = nullptr;
    const NamedNode named = Lookup(channel);
    if (!named.found)
        return 0;
    // Recordings are searched either on the device itself or on the storage server of the channel.
    // The answer is reported for the channel in both cases.
    const tuint32 target = fromDevice ? named.device : GARNET_GetChannelStorageServer(channel);
    CCmdProcParamRecEvent* param = new CCmdProcParamRecEvent;
    param->m_ullStartTime = start;
    param->m_ullEndTime = end;
    // Only the low 16 bits of the mask are sent: 0x12345 goes out as 0x2345.
    param->m_wFlags = static_cast<tuint16>(typeMask & 0xFFFF);
    // Has to agree with the data below, which is a single 8-byte entry of channel id, index and
    // padding zeros.
    param->m_byItemCount = 1;
    unsigned char item[8] = {0};
    Put32(item, channel);
    item[4] = named.channelIndex;
    param->SetDataCopy(item, sizeof(item));
    param->m_dwTargetNodeID = target;
    Request request;
    request.command = 0x801;
    request.target = target;
    request.reported = channel;
    request.param = param;
    return Dispatch(request, mode, reply, context, observer);
}

std::string CAppCommonCtrl::SuccessDocument(const char* extra, unsigned long extraLen, tuint32 kind)
{
    // With no extra text the document stays empty, and DEVICE_TYPE becomes its only element.
    CMarkupSTL doc;
    if (extra && extraLen)
        doc.SetDoc(extra, static_cast<unsigned int>(extraLen));
    // After the document's first element, at its level (alone in an empty document).
    doc.FindElem();
    doc.x_AddElem("DEVICE_TYPE", kind, 0);
    return doc.m_strDocText;
}

std::string CAppCommonCtrl::FailureDocument(tuint32 code)
{
    CMarkupSTL doc;
    doc.x_AddElem("ERROR_CODE", code, 0);
    return doc.m_strDocText;
}

// Tries a login with the given address and account. Synchronous mode returns 1 or 0 and sets the
// last error on failure; a reply is created in both cases. Asynchronous mode returns 0 in every
// case, so there 0 does not mean failure. The strings may be null and are copied, so they need not
// outlive the call.
tuint32 CAppCommonCtrl::TestLoginDev(tuint32 kind, const char* address, tuint16 port,
                                     const char* user, const char* password,
                                     NET_CLIENT_WAITMODE mode, CBufferData** reply, void* context,
                                     CWaitObserver* observer)
{
    if (reply)
        *reply = nullptr;
    TestLogin* login = new TestLogin;
    login->sync = mode == NET_CLIENT_SYNC;
    login->kind = kind;
    login->address = address ? address : "";
    login->port = port;
    login->user = user ? user : "";
    login->password = password ? password : "";
    login->context = context;
    login->observer = observer;

    const bool sync = login->sync; // an asynchronous one is gone once it has finished
    if (!sync) {
        // Listed before it can start, so that DeleteObserver finds the login even if it finishes
        // at once.
        std::lock_guard<std::recursive_mutex> report(m_TestLoginReportLock);
        m_AsyncTestLogins.push_back(login);
    }
    // One test login at a time: they share the transport node 0xFFFFFFFF.
    bool startNow = false;
    {
        std::lock_guard<std::mutex> guard(m_TestLoginLock);
        if (!m_pTestLogin) {
            m_pTestLogin = login;
            startNow = true;
        } else {
            m_TestLogins.push_back(login);
        }
    }
    // Launched outside the lock, because finishing a login takes that same lock, which is not
    // recursive. When the launch fails, no outcome will be reported from elsewhere, so the login
    // is finished here and the queue moves on.
    if (startNow && !LaunchTestLogin(login)) {
        FinishTestLogin(login, STATE_CONNECT_FAILED, ERR_NO_CONNECTION, nullptr, nullptr, 0);
        StartNextTestLogin();
    }
    if (!sync)
        return 0; // the outcome comes through the observer

    {
        std::unique_lock<std::mutex> guard(m_TestLoginLock);
        // The condition also covers a login that finished before the wait began, which is always
        // so after a failed launch.
        m_TestLoginDone.wait(guard, [login] { return login->finished; });
    }
    tuint32 result = 0;
    if (login->resultCode == 0) {
        const std::string text
            = SuccessDocument(login->extra.data(), login->extra.size(), login->info.dwDeviceKind);
        // The success text counts its closing NUL in the buffer length; the failure text below
        // does not.
        if (reply)
            *reply = NewBuffer(text, true);
        result = 1;
    } else {
        if (reply)
            *reply = NewBuffer(FailureDocument(login->resultCode), false);
        CSysHelper::SetLastError(login->resultCode);
    }
    // A synchronous login belongs to the waiting caller, so it is freed here and not in
    // FinishTestLogin.
    login->password.assign(login->password.size(), 0);
    delete login;
    return result;
}

// Fills the connection record and the login request from the same data, both under the shared test
// node id. False means nothing was started, and the caller has to finish the login.
bool CAppCommonCtrl::LaunchTestLogin(TestLogin* login)
{
    CNetNodeInfo record;
    record.m_dwNodeID = FIRST_CONNECT_NODE_ID;
    record.m_dwNodeType = login->kind;
    record.m_dwSocket = 0xFFFFFFFF;
    record.m_byFlag = 1;
    record.m_wPort = login->port;
    CNetNodeInfo::SetText(record.m_szAddress, sizeof(record.m_szAddress), login->address.c_str());
    CNetNodeInfo::SetText(record.m_szUserName, sizeof(record.m_szUserName), login->user.c_str());
    CNetNodeInfo::SetText(record.m_szPassword, sizeof(record.m_szPassword),
                          login->password.c_str());
    _ulmo_net_login_info request;
    std::memset(&request, 0, sizeof(request));
    request.dwNodeType = login->kind;
    request.dwNodeID = FIRST_CONNECT_NODE_ID;
    CNetNodeInfo::SetText(request.szUserName, sizeof(request.szUserName), login->user.c_str());
    CNetNodeInfo::SetText(request.szPassword, sizeof(request.szPassword), login->password.c_str());
    // After this call login must not be read: a quick outcome on another thread may already have
    // deleted an asynchronous one.
    const bool started
        = CLoginManager::GetInstance()->LoginServer(record, request, nullptr, 0, this) != nullptr;
    // Cleared only now, since LoginServer reads both structures; earlier, the password would go
    // out empty.
    std::memset(request.szPassword, 0, sizeof(request.szPassword));
    std::memset(record.m_szPassword, 0, sizeof(record.m_szPassword));
    return started;
}

// Records or reports the outcome. An asynchronous login is deleted here, so the caller must not
// use it afterwards. It takes the login locks itself, so it is called without m_TestLoginLock.
void CAppCommonCtrl::FinishTestLogin(TestLogin* login, int state, tuint32 code,
                                     const _net_login_success_info* info, const char* extra,
                                     unsigned long extraLen)
{
    // The connection goes before the outcome is given out, because the next test login needs the
    // same node id.
    DeleteTestConnection();
    if (login->sync) {
        std::lock_guard<std::mutex> guard(m_TestLoginLock);
        login->resultCode = state == STATE_LOGGED_IN ? 0 : code;
        if (info)
            login->info = *info;
        // Copied, because the waiting thread reads it after this call has ended. A null extra
        // gives an empty range.
        if (state == STATE_LOGGED_IN)
            login->extra.assign(extra, extra + (extra ? extraLen : 0));
        // Set last, after the results the waiter will read. Nothing may touch login once the lock
        // is released, as the waiter then deletes it.
        login->finished = true;
        m_TestLoginDone.notify_all();
        return;
    }
    CBufferData* buffer = nullptr;
    if (state == STATE_LOGGED_IN) {
        buffer = NewBuffer(SuccessDocument(extra, extraLen, info ? info->dwDeviceKind : 0), true);
    } else {
        buffer = NewBuffer(FailureDocument(code), false);
        CSysHelper::SetLastError(code);
    }
    {
        // Held during the callback, so a DeleteObserver on another thread returns only after the
        // callback is over. It is recursive because the observer may call DeleteObserver or start
        // another test login from inside.
        std::lock_guard<std::recursive_mutex> report(m_TestLoginReportLock);
        // Must leave the list before it is deleted, or DeleteObserver would walk over freed
        // memory.
        m_AsyncTestLogins.remove(login);
        if (login->observer)
            login->observer->OnWaitForResult(0, 0, state == STATE_LOGGED_IN ? 1 : 0, buffer,
                                             login->context);
    }
    buffer->Dec();
    login->password.assign(login->password.size(), 0);
    delete login;
}

void CAppCommonCtrl::DeleteObserver(CWaitObserver* observer)
{
    // Covers the queued requests; the test logins are kept apart and are handled below.
    m_Observers.DeleteObserver(observer);
    std::lock_guard<std::recursive_mutex> report(m_TestLoginReportLock);
    for (TestLogin* login : m_AsyncTestLogins)
        if (login->observer == observer)
            login->observer = nullptr; // the login goes on; its answer reaches no one
}

// Called after the current login has finished. Until then m_pTestLogin stays set, so a login
// requested from within an observer callback is queued instead of colliding on the shared node.
void CAppCommonCtrl::StartNextTestLogin()
{
    for (;;) {
        TestLogin* next = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_TestLoginLock);
            m_pTestLogin = nullptr;
            if (m_TestLogins.empty())
                return;
            next = m_TestLogins.front();
            m_TestLogins.pop_front();
            m_pTestLogin = next;
        }
        // Loops until one login starts or the queue is empty. If the first two of three cannot
        // start, both are reported as failed and the third one runs.
        if (LaunchTestLogin(next))
            return;
        FinishTestLogin(next, STATE_CONNECT_FAILED, ERR_NO_CONNECTION, nullptr, nullptr, 0);
    }
}

void CAppCommonCtrl::UpdateLoginState(int state, unsigned int code, _net_login_success_info* info,
                                      const char* extra, unsigned long extraLen)
{
    // Only these three states end a login; on any other state it goes on and nothing is reported.
    if (state != STATE_CONNECT_FAILED && state != STATE_LOGIN_FAILED && state != STATE_LOGGED_IN)
        return;
    TestLogin* login = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_TestLoginLock);
        login = m_pTestLogin;
    }
    // An outcome that arrives when no test login is current, such as after AbortTestLogins, is
    // dropped.
    if (!login)
        return;
    // Finishing comes before starting the next one, so that the old connection is removed first.
    FinishTestLogin(login, state, code, info, extra, extraLen);
    StartNextTestLogin();
}

void CAppCommonCtrl::AbortTestLogins()
{
    std::deque<TestLogin*> logins;
    {
        std::lock_guard<std::mutex> guard(m_TestLoginLock);
        if (m_pTestLogin)
            logins.push_back(m_pTestLogin);
        // The current login comes first, then the queue in its order. All are taken out under the
        // lock but finished outside it, because FinishTestLogin locks again. Each one is reported
        // as a failed connection.
        logins.insert(logins.end(), m_TestLogins.begin(), m_TestLogins.end());
        m_TestLogins.clear();
        m_pTestLogin = nullptr;
    }
    for (TestLogin* login : logins)
        FinishTestLogin(login, STATE_CONNECT_FAILED, ERR_NO_CONNECTION, nullptr, nullptr, 0);
}
