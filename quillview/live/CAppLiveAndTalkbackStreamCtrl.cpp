#include "CAppLiveAndTalkbackStreamCtrl.h"

#include "CHeapTrim.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "CSysHelper.h"
#include "CTypeCheck.h"
#include "Courier.h"
#include "Pylon.h"

#include <algorithm>

using MV_INTERACTION_DEF::event_notify_param;

CAppLiveAndTalkbackStreamCtrl::CAppLiveAndTalkbackStreamCtrl()
    : m_hThread(0),
      m_WakeEvent(0, 0),
      m_dwRetryPeriodMs(DEFAULT_RETRY_PERIOD_MS),
      m_bObserving(false)
{}

CAppLiveAndTalkbackStreamCtrl::~CAppLiveAndTalkbackStreamCtrl()
{
    Stop();
    // Tasks still filed are dropped without SDK calls.
    for (auto& entry : m_TaskMap)
        delete entry.second;
    m_TaskMap.clear();
}

bool CAppLiveAndTalkbackStreamCtrl::Initial()
{
    return true;
}

void CAppLiveAndTalkbackStreamCtrl::Quit() {}

bool CAppLiveAndTalkbackStreamCtrl::Start()
{
    if (m_hThread)
        return true;
    m_WakeEvent.ResetEvent();
    m_hThread = CMyThread::CreateThd(&CAppLiveAndTalkbackStreamCtrl::RetryThreadProc, this,
                                     __FILE__, __LINE__, "自动重新请求流线程");
    PYLON_AddLiveStreamObserver(this);
    PYLON_AddTalkbackStreamObserver(this);
    m_bObserving = true;
    return m_hThread != 0;
}

void CAppLiveAndTalkbackStreamCtrl::Stop()
{
    if (m_hThread) {
        m_WakeEvent.SetEvent();
        CMyThread::DestroyThd(m_hThread, __FILE__, __LINE__, "自动重新请求流线程");
    }
    if (m_bObserving) {
        PYLON_DelTalkbackStreamObserver(this);
        PYLON_DelLiveStreamObserver(this);
        m_bObserving = false;
    }
}

event_notify_param CAppLiveAndTalkbackStreamCtrl::MakeEvent(unsigned int code,
                                                            const CNetTaskInfo& task,
                                                            unsigned int taskId,
                                                            unsigned int error)
{
    event_notify_param event = {};
    event.dwEvent = code;
    event.pOwner = task.pOwner;
    event.ullParam1 = taskId;
    event.ullParam2 = error;
    event.ullParam3 = task.dwNodeID;
    event.ullParam4 = task.dwStreamType;
    return event;
}

unsigned int CAppLiveAndTalkbackStreamCtrl::CreateRealStream(unsigned int nodeId,
                                                             ZORM_DEFINE::ULMO_STREAM_TYPE type,
                                                             void* user, unsigned int broadcast)
{
    const unsigned int streamType = static_cast<unsigned int>(type);
    unsigned int id = 0;
    signed char reRequest = 0;
    if (streamType == TALK_STREAM_TYPE) {
        id = broadcast ? PYLON_RequestOpenBroadcastStream(nodeId, user, this)
                       : PYLON_RequestOpenTalkStream(nodeId, user, this);
    } else if (streamType >= ZORM_DEFINE::ULMO_STREAM_MAIN &&
               streamType <= ZORM_DEFINE::ULMO_STREAM_SIXTH) {
        id = PYLON_RequestOpenLiveStream(nodeId, static_cast<unsigned char>(streamType), 0, user,
                                         this);
        reRequest = 1;
    } else {
        CSysHelper::SetLastError(PYLON_ERR_COMMAND_FAILED);
        return 0;
    }
    if (!id) {
        // The SDK keeps its reason in its own copy of the last error.
        CSysHelper::SetLastError(PYLON_GetLastError());
        return 0;
    }
    CNetTaskInfo* task = new CNetTaskInfo;
    task->dwNodeID = nodeId;
    task->dwStreamType = streamType;
    task->dwBroadcast = broadcast;
    task->pOwner = user;
    task->dwLastError = 0;
    task->bReRequest = reRequest;
    CMySingleLock guard(&m_TaskLock);
    delete m_TaskMap[id];
    m_TaskMap[id] = task;
    return id;
}

bool CAppLiveAndTalkbackStreamCtrl::ExecuteTask(unsigned int taskId)
{
    CNetTaskInfo copy;
    {
        CMySingleLock guard(&m_TaskLock);
        auto it = m_TaskMap.find(taskId);
        if (it == m_TaskMap.end())
            return false;
        it->second->dwLastError = RESULT_PENDING;
        copy = *it->second;
    }
    NotifyObserver(MakeEvent(EVENT_REQUEST_SENT, copy, taskId, 0));
    PYLON_Run(taskId);
    return true;
}

void CAppLiveAndTalkbackStreamCtrl::DestroyStream(unsigned int taskId)
{
    CNetTaskInfo copy;
    {
        CMySingleLock guard(&m_TaskLock);
        auto it = m_TaskMap.find(taskId);
        if (it == m_TaskMap.end())
            return;
        copy = *it->second;
        delete it->second;
        m_TaskMap.erase(it);
    }
    // Outside the task lock: the SDK may be delivering a result or an end of this task, and
    // those take the task lock.
    if (copy.dwStreamType == TALK_STREAM_TYPE) {
        if (copy.dwBroadcast)
            PYLON_RequestCloseBroadcastStream(taskId, 0);
        else
            PYLON_RequestCloseTalkStream(taskId, 0);
    } else {
        PYLON_RequestCloseLiveStream(taskId, 0);
    }
    NotifyObserver(MakeEvent(EVENT_CLOSED, copy, taskId, 0));
}

bool CAppLiveAndTalkbackStreamCtrl::GetTaskNodeID(const unsigned int& taskId,
                                                  unsigned int& nodeId)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_TaskMap.find(taskId);
    if (it == m_TaskMap.end())
        return false;
    nodeId = it->second->dwNodeID;
    return true;
}

bool CAppLiveAndTalkbackStreamCtrl::GetTaskStreamType(const unsigned int& taskId,
                                                      ZORM_DEFINE::ULMO_STREAM_TYPE& type)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_TaskMap.find(taskId);
    if (it == m_TaskMap.end())
        return false;
    type = static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(it->second->dwStreamType);
    return true;
}

bool CAppLiveAndTalkbackStreamCtrl::IsSuccessOpend(unsigned int taskId)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_TaskMap.find(taskId);
    return it != m_TaskMap.end() && it->second->dwLastError == 0;
}

bool CAppLiveAndTalkbackStreamCtrl::SendTalkStreamData(unsigned int nodeId, const void* data,
                                                       unsigned int len)
{
    return PYLON_SendTalkStreamData(nodeId, data, len);
}

int CAppLiveAndTalkbackStreamCtrl::IsFirstConnecting(unsigned int nodeId)
{
    COneNodeIterator it(nodeId);
    CLocalNode* node = it.GetNode();
    if (!node)
        return -1;
    const unsigned int deviceId =
        CTypeCheck::IsChannel_s(node->GetNodeType()) ? node->GetDevID() : nodeId;
    return PYLON_GetNodeConnectTimes(deviceId) < 2 ? 1 : 0;
}

void CAppLiveAndTalkbackStreamCtrl::AppendRetry(unsigned int taskId, signed char skipConnectTest)
{
    CMySingleLock guard(&m_QueueLock);
    m_RetryQueue.push_back(RetryEntry{taskId, skipConnectTest});
}

void CAppLiveAndTalkbackStreamCtrl::OnWaitForResult(unsigned int taskId, unsigned int,
                                                    signed char ok, CBufferData*, void*)
{
    // The SDK's reason, read before anything else runs on this thread.
    const unsigned int code = ok ? 0 : PYLON_GetLastError();
    CNetTaskInfo copy;
    bool retry = false;
    bool askFirstConnecting = false;
    {
        CMySingleLock guard(&m_TaskLock);
        auto it = m_TaskMap.find(taskId);
        if (it == m_TaskMap.end())
            return;
        it->second->dwLastError = code;
        copy = *it->second;
    }
    if (!ok && copy.bReRequest) {
        if (code == ERROR_NOT_CONNECTED)
            askFirstConnecting = true;
        else if (code != ERROR_NEVER_RETRY)
            retry = true;
    }
    if (askFirstConnecting) {
        const int first = IsFirstConnecting(copy.dwNodeID);
        if (first < 0)
            return; // the node went away: nothing to report on, nothing to request again
        if (first > 0) {
            // The device is still making its first connection: the view keeps waiting.
            AppendRetry(taskId, 1);
            return;
        }
        retry = true;
    }
    NotifyObserver(
        MakeEvent(ok ? EVENT_OPENED : EVENT_OPEN_FAILED, copy, taskId, ok ? 0 : code));
    if (retry)
        AppendRetry(taskId, 0);
}

void CAppLiveAndTalkbackStreamCtrl::StreamCapture(unsigned int streamId, const char* data,
                                                  unsigned long, unsigned int flag)
{
    if (data)
        return; // frames go to the players; only the end of a stream matters here
    CNetTaskInfo copy;
    {
        CMySingleLock guard(&m_TaskLock);
        auto it = m_TaskMap.find(streamId);
        if (it == m_TaskMap.end())
            return;
        it->second->dwLastError = flag;
        copy = *it->second;
    }
    {
        COneNodeIterator node(copy.dwNodeID);
        if (node.GetNode())
            AppendRetry(streamId, 0);
    }
    NotifyObserver(MakeEvent(EVENT_BROKEN, copy, streamId, flag));
    // The lost stream's buffers were freed on the threads that filled them, into arenas that
    // keep the pages; the cell keeps its player, so no close trims them.
    CHeapTrim::Request();
}

int CAppLiveAndTalkbackStreamCtrl::RetryPass()
{
    // Entries put back during the pass wait for the next one: a queue of unreachable devices is
    // gone through once a pass, at most RETRY_ENTRIES_PER_PASS of it.
    int budget;
    {
        CMySingleLock guard(&m_QueueLock);
        budget = static_cast<int>(std::min<size_t>(m_RetryQueue.size(), RETRY_ENTRIES_PER_PASS));
    }
    int handled = 0;
    while (handled < budget) {
        RetryEntry entry;
        {
            CMySingleLock guard(&m_QueueLock);
            if (m_RetryQueue.empty() || m_RetryQueue.front().dwTaskID == 0)
                break;
            entry = m_RetryQueue.front();
            m_RetryQueue.pop_front();
        }
        ++handled;
        unsigned int nodeId = 0;
        if (!GetTaskNodeID(entry.dwTaskID, nodeId))
            continue; // closed meanwhile
        // The transport is asked outside the task lock; a task closed in between makes
        // ExecuteTask answer false, and a re-queued id of a closed task is dropped next time.
        if (entry.bSkipConnectTest || COURIER_GetConnectState(nodeId))
            ExecuteTask(entry.dwTaskID);
        else
            AppendRetry(entry.dwTaskID, 0);
    }
    return handled;
}

size_t CAppLiveAndTalkbackStreamCtrl::RetryQueueLength()
{
    CMySingleLock guard(&m_QueueLock);
    return m_RetryQueue.size();
}

void* CAppLiveAndTalkbackStreamCtrl::RetryThreadProc(void* param)
{
    CAppLiveAndTalkbackStreamCtrl* self = static_cast<CAppLiveAndTalkbackStreamCtrl*>(param);
    // The queue is empty when the thread starts, so it pauses first; Stop ends the wait.
    while (self->m_WakeEvent.WaitEvent(self->m_dwRetryPeriodMs) == WAIT_TIMEOUT)
        self->RetryPass();
    return nullptr;
}
