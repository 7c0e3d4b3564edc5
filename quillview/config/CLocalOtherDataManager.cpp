/*
 * Moves configuration packs from a locked queue to the settings manager and then answers their
 * requesters. UpdateCfgData queues a copy, a pass of DataManThreadProc takes the entries out one
 * by one, and HandOn applies a pack directly on the object's own thread or posts a copy to
 * SlotSeriesCfgUpdate from another. Initial has to connect the signal before the worker can post.
 * After Stop no worker is left, so UpdateCfgData runs the pass itself.
 */
#include "CLocalOtherDataManager.h"

#include "CConfigPack.h"
#include "CDebugLog.h"
#include "CLocalConfigManager.h"
#include "CMySingleLock.h"
#include "CMyThread.h"
#include "CSysHelper.h"
#include "QvAssert.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QThread>

CLocalOtherDataManager::CLocalOtherDataManager()
    : m_ThreadHandle(0), m_bRunning(false), m_bStopped(false),
      m_dwPassPeriodMs(DEFAULT_PASS_PERIOD_MS)
{
}

CLocalOtherDataManager::~CLocalOtherDataManager()
{
    // Packs nobody passed on (never started, or the program ended first).
    CMySingleLock guard(&m_QueueLock);
    for (_cfg_pack_entry& entry : m_CfgPackList)
        delete entry.pPack;
    m_CfgPackList.clear();
}

int CLocalOtherDataManager::Initial(unsigned int)
{
    // The slot frees the copy it receives, so there must be one connection at a time: a second one
    // would free the same pointer again.
    connect(this, &CLocalOtherDataManager::SigSeriesCfgUpdate, this,
            &CLocalOtherDataManager::SlotSeriesCfgUpdate, Qt::QueuedConnection);
    return 1;
}

void CLocalOtherDataManager::Quit()
{
    disconnect(this, &CLocalOtherDataManager::SigSeriesCfgUpdate, this,
               &CLocalOtherDataManager::SlotSeriesCfgUpdate);
}

int CLocalOtherDataManager::Start()
{
    CMySingleLock guard(&m_StartStopLock);
    if (m_ThreadHandle != 0)
        return 1;
    m_bStopped = false;
    // Set before the thread exists, because DataManThread tests the flag first and would otherwise
    // end at once.
    m_bRunning = true;
    m_ThreadHandle = CMyThread::CreateThd(DataManThread, this, __FILE__, __LINE__, "数据库线程");
    QV_ASSERT(m_ThreadHandle != 0);
    if (m_ThreadHandle == 0)
        m_bRunning = false;
    return 1;
}

void CLocalOtherDataManager::Stop()
{
    CMySingleLock guard(&m_StartStopLock);
    m_bRunning = false;
    CMyThread::DestroyThd(m_ThreadHandle, __FILE__, __LINE__, "数据库线程");
    m_ThreadHandle = 0;
    // Raised after the join and before the last pass: a pack queued earlier is found by FinalPass,
    // and the requester of a later one sees the flag in UpdateCfgData.
    m_bStopped = true;
    FinalPass();
}

void CLocalOtherDataManager::UpdateCfgData(CConfigPack* pPack, void* pRequester)
{
    {
        CMySingleLock guard(&m_QueueLock);
        // A null pack still queues an empty one, so the requester gets its answer.
        _cfg_pack_entry entry = {pPack ? pPack->GetSelfCopy() : new CConfigPack, pRequester};
        m_CfgPackList.push_back(entry);
    }
    // No worker runs any more: the requester must not wait for one.
    if (m_bStopped) {
        // Tested again under the lock, since Start may have put a worker back meanwhile.
        CMySingleLock guard(&m_StartStopLock);
        if (m_bStopped)
            FinalPass();
    }
}

int CLocalOtherDataManager::UpdateDataToSystem(CConfigPack* pPack)
{
    if (pPack && pPack->GetBlockBufLen() > 0)
        emit SigSeriesCfgUpdate(0, 0, reinterpret_cast<tuint_ptr>(pPack->GetSelfCopy()));
    return 1;
}

void* CLocalOtherDataManager::DataManThread(void* pParam)
{
    CLocalOtherDataManager* self = static_cast<CLocalOtherDataManager*>(pParam);
    while (self->m_bRunning) {
        self->DataManThreadProc();
        CSysHelper::Sleep(self->m_dwPassPeriodMs);
    }
    return nullptr;
}

namespace {
// The result of the pack being answered, for the observers called on this thread.
thread_local bool t_bAnswerSuccess = true;
} // namespace

bool CLocalOtherDataManager::IsAnswerSuccess() { return t_bAnswerSuccess; }

void CLocalOtherDataManager::DataManThreadProc()
{
    CSyncObservable<int>::NotifyObserver(0);
    const bool bOnOwnThread = QThread::currentThread() == thread();
    m_QueueLock.Lock();
    while (!m_CfgPackList.empty()) {
        _cfg_pack_entry entry = m_CfgPackList.front();
        m_CfgPackList.pop_front();
        // Unlocked while handing on and answering, so other threads and observers can queue
        // further packs, which this same loop then takes.
        m_QueueLock.Unlock();
        t_bAnswerSuccess = HandOn(entry.pPack, bOnOwnThread);
        CSyncObservable<void*>::NotifyObserver(entry.pRequester);
        t_bAnswerSuccess = true;
        delete entry.pPack;
        m_QueueLock.Lock();
    }
    m_QueueLock.Unlock();
}

bool CLocalOtherDataManager::HandOn(CConfigPack* pPack, bool bOnOwnThread)
{
    if (pPack->GetBlockBufLen() == 0)
        return true;
    if (bOnOwnThread) {
        CSingleton<CLocalConfigManager>::GetInstance()->Update(pPack);
    } else if (isSignalConnected(
                   QMetaMethod::fromSignal(&CLocalOtherDataManager::SigSeriesCfgUpdate))) {
        // The entry's pack is deleted right after the answer while the slot runs later, so the
        // slot gets its own copy. Success here means posted, not yet applied.
        emit SigSeriesCfgUpdate(0, 0, reinterpret_cast<tuint_ptr>(pPack->GetSelfCopy()));
    } else {
        // Nobody would take (and free) the copy.
        DEBUG_ABNORMAL("configuration pack not applied: the worker is not connected (Initial)\n");
        return false;
    }
    return true;
}

// With pack A posted by the worker and pack B still queued, A's slot runs inside sendPostedEvents
// and B follows; a direct pass alone would apply B first.
void CLocalOtherDataManager::FinalPass()
{
    // Packs the worker posted before it stopped come first, so the order stays the queue's.
    if (QThread::currentThread() == thread() && QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    DataManThreadProc();
}

void CLocalOtherDataManager::SlotSeriesCfgUpdate(tuint32, tuint32, tuint_ptr pPack)
{
    CConfigPack* pack = reinterpret_cast<CConfigPack*>(pPack);
    if (!pack)
        return;
    CSingleton<CLocalConfigManager>::GetInstance()->Update(pack);
    delete pack;
}
