/*
 * Runs device commands and turns their outcome into a result, a reply buffer and a last-error
 * code. RunSync serves a direct call; RunOne takes a queued request through RunQueued and then
 * Report, which tells either the request's own observer or the shared list. Both paths need a
 * logged-in connection and otherwise set the same no-connection code. A worker count under its own
 * mutex lets WaitForWorkers block until all who entered have left.
 */
#include "CRequestSupport.h"

#include "CLoginManager.h"
#include "CSysHelper.h"
#include "CWaitObserver.h"

#include <cstring>

namespace {
const tuint32 kNoConnection = 0x20000017;
const tuint32 kCommandFailed = 0x20000002;
const int kNoConnectionReplyLength = 256;
} // namespace

CCmdProcParameter* CRequestSupport::NewHolder()
{
    CCmdProcParameter* holder = new CCmdProcParameter;
    holder->AddRef();
    return holder;
}

tuint32 CRequestSupport::NoConnectionCode(tuint32 target)
{
    return CLoginManager::HasInstance() ? CLoginManager::GetInstance()->GetNoConnectionCode(target)
                                        : kNoConnection;
}

// Laid out so that FailureCode can read the error back: bytes 0 to 3 hold the code, 4 to 7 this
// application's node id, and the other 248 stay zero. The caller gets a reference and has to Dec
// it.
CBufferData* CRequestSupport::NewNoConnectionReply(tuint32 target)
{
    unsigned char bytes[kNoConnectionReplyLength] = {0};
    const tuint32 code = NoConnectionCode(target);
    const tuint32 self = COURIER_GetCurrentAppNodeID();
    std::memcpy(bytes, &code, 4);
    std::memcpy(bytes + 4, &self, 4);
    CBufferData* reply = new CBufferData(bytes, kNoConnectionReplyLength, 1);
    reply->Add();
    return reply;
}

CNetNode* CRequestSupport::LoggedInNode(const CNetNodeIterator& connections)
{
    CNetNode* node = connections.GetNode();
    return node && node->IsLoggedIn() ? node : nullptr;
}

// A missing reply, or one shorter than 4 bytes, gives 0x20000002; otherwise the first four bytes
// are taken in native byte order.
tuint32 CRequestSupport::FailureCode(const CBufferData* reply)
{
    tuint32 code = kCommandFailed;
    if (reply && reply->GetBufferDataLen() >= 4)
        std::memcpy(&code, reply->GetBufferData(), 4);
    return code;
}

// Takes over param and deletes it on every path, so the caller must not touch it afterwards. The
// reply pointer is written only after a waited success; on failure or with noWait it keeps its old
// value, so the caller should set it to null first.
tuint32 CRequestSupport::RunSync(tuint32 command, tuint32 target, CCmdProcParam* param,
                                 CBufferData** reply, bool noWait)
{
    const tuint32 kNetwork = 0x20000013;
    CCmdProcParameter* holder = NewHolder();
    param->m_pWaiter = holder;
    tuint32 result = 0;
    {
        CNetNodeIterator connections(target);
        CNetNode* node = LoggedInNode(connections);
        if (!node) {
            CSysHelper::SetLastError(NoConnectionCode(target));
        } else if (noWait) {
            result = node->ExecuteCommand(command, param) ? 1 : 0;
            CSysHelper::SetLastError(result ? 0 : kNetwork);
        } else if (node->ExecuteCommandWaitForResult(command, param)) {
            result = 1;
            if (reply) {
                *reply = holder->m_pReply; // its reference passes to the caller
                holder->m_pReply = nullptr;
            }
        } else {
            CSysHelper::SetLastError(FailureCode(holder->m_pReply));
        }
    }
    holder->Release();
    delete param;
    return result;
}

signed char CRequestSupport::RunQueued(tuint32 command, tuint32 target, CCmdProcParam* param,
                                       CBufferData*& reply)
{
    reply = nullptr;
    CNetNodeIterator connections(target);
    CNetNode* node = LoggedInNode(connections);
    if (!node) {
        reply = NewNoConnectionReply(target);
        CSysHelper::SetLastError(NoConnectionCode(target));
        return 0;
    }
    const signed char ok = node->ExecuteCommandWaitForResult(command, param) ? 1 : 0;
    // The reply is moved out on failure too, because the error code is read from it below. Unlike
    // RunSync, this path leaves param undeleted.
    CCmdProcParameter* holder = param ? param->m_pWaiter : nullptr;
    if (holder) {
        reply = holder->m_pReply; // the holder keeps none
        holder->m_pReply = nullptr;
    }
    if (!ok)
        CSysHelper::SetLastError(FailureCode(reply));
    return ok;
}

void CRequestSupport::NotifyObserver(unsigned int taskID, unsigned int nodeID, signed char ok,
                                     CBufferData* reply, void* context)
{
    m_Observers.ForEach([&](CWaitObserver* observer) {
        observer->OnWaitForResult(taskID, nodeID, ok, reply, context);
    });
}

void CRequestSupport::Report(CWaitObserver* own, unsigned int taskID, unsigned int nodeID,
                             signed char ok, CBufferData* reply, void* context)
{
    if (own)
        own->OnWaitForResult(taskID, nodeID, ok, reply, context);
    else
        NotifyObserver(taskID, nodeID, ok, reply, context);
}

void CRequestSupport::RunOne(const Queued& request)
{
    CBufferData* reply = nullptr;
    const signed char ok = RunQueued(request.command, request.target, request.param, reply);
    // The reference is dropped right after this call, so an observer that needs the reply for
    // longer has to take its own.
    Report(request.observer, request.id, request.reported, ok, reply, request.context);
    if (reply)
        reply->Dec();
}

// The flags are read under the same lock as the count: once one is cleared and WaitForWorkers has
// then seen zero, no later call gets in. Each true result needs exactly one LeaveWorker.
bool CRequestSupport::EnterWorker(const std::atomic<tuint8>& initial,
                                  const std::atomic<tuint8>& running)
{
    std::lock_guard<std::mutex> guard(m_WorkerLock);
    if (!initial || !running)
        return false;
    ++m_Workers;
    return true;
}

void CRequestSupport::LeaveWorker()
{
    std::lock_guard<std::mutex> guard(m_WorkerLock);
    if (--m_Workers == 0)
        m_WorkersOut.notify_all();
}

// One of the flags EnterWorker tests has to be cleared first, or new workers can still enter after
// the wait. A counted worker calling this would wait for itself forever.
void CRequestSupport::WaitForWorkers()
{
    std::unique_lock<std::mutex> guard(m_WorkerLock);
    m_WorkersOut.wait(guard, [this] { return m_Workers == 0; });
}
