/*
 * Queues linkage notices and hands them to the registered observers from a thread of its own.
 * SetAlarmTrigger appends under the queue lock; TriggerProc calls DeliverOne, which takes one
 * notice off, copies the observer set and calls the observers with only the delivery lock held.
 * Start and Stop are serialised by a third lock, and m_bRunning is what keeps the loop going.
 */
#include "CAppNetTriggerCtrl.h"

#include "CAlarmTriggerObserver.h"

#include "CMyThread.h"
#include "CMySingleLock.h"

#include <vector>

namespace {

const char THREAD_NAME[] = "报警联动通知处理线程！";

} // namespace

CAppNetTriggerCtrl::CAppNetTriggerCtrl() : m_hThread(0), m_bRunning(false) {}

CAppNetTriggerCtrl::~CAppNetTriggerCtrl()
{
    // The thread works on this object's members, so it has to end before they are destroyed.
    Stop();
    CMySingleLock guard(&m_Lock);
    m_Queue.clear();
}

bool CAppNetTriggerCtrl::Start()
{
    CMySingleLock guard(&m_StartStopLock);
    if (m_bRunning)
        return true;
    // Set before the thread exists: TriggerProc tests the flag first and would leave at once if it
    // still read false.
    m_bRunning = true;
    m_hThread = CMyThread::CreateThd(&CAppNetTriggerCtrl::TriggerProcThread, this, __FILE__,
                                     __LINE__, THREAD_NAME);
    if (m_hThread == 0)
        m_bRunning = false;
    return m_bRunning;
}

void CAppNetTriggerCtrl::Stop()
{
    CMySingleLock guard(&m_StartStopLock);
    if (!m_bRunning)
        return;
    // Cleared before DestroyThd, because the loop in TriggerProc ends only on this flag.
    m_bRunning = false;
    CMyThread::DestroyThd(m_hThread, __FILE__, __LINE__, THREAD_NAME);
}

void CAppNetTriggerCtrl::SetAlarmTrigger(_net_alarm_state_info info, unsigned int kind,
                                         unsigned int nodeId, unsigned int reserved,
                                         signed char open)
{
    CMySingleLock guard(&m_Lock);
    m_Queue.push_back({info, kind, nodeId, reserved, open});
}

void CAppNetTriggerCtrl::AddObserver(CAlarmTriggerObserver* observer)
{
    if (observer == nullptr)
        return;
    CMySingleLock guard(&m_Lock);
    m_Observers.insert(observer);
}

void CAppNetTriggerCtrl::DeleteObserver(CAlarmTriggerObserver* observer)
{
    {
        // The block releases the queue lock before the delivery lock is taken; DeliverOne takes
        // them in the opposite order, so holding both here could deadlock.
        CMySingleLock guard(&m_Lock);
        m_Observers.erase(observer);
    }
    // A delivery under way may still be inside the observer: wait for it to end. The next
    // one finds the observer gone.
    CMySingleLock delivery(&m_DeliveryLock);
}

bool CAppNetTriggerCtrl::IsRegistered(CAlarmTriggerObserver* observer)
{
    CMySingleLock guard(&m_Lock);
    return m_Observers.count(observer) != 0;
}

bool CAppNetTriggerCtrl::DeliverOne()
{
    CMySingleLock delivery(&m_DeliveryLock);
    alarm_and_triggerInfo notice;
    std::vector<CAlarmTriggerObserver*> observers;
    {
        CMySingleLock guard(&m_Lock);
        if (m_Queue.empty())
            return false;
        // The notice leaves the queue even when nobody is registered: with two queued and no
        // observers, two calls return true and the third false.
        notice = m_Queue.front();
        m_Queue.pop_front();
        // A copy, since an observer may add or remove observers during its call, which would upset
        // a walk over the set itself.
        observers.assign(m_Observers.begin(), m_Observers.end());
    }
    for (CAlarmTriggerObserver* observer : observers) {
        // Another thread, or an earlier observer, may have removed it meanwhile.
        if (IsRegistered(observer))
            observer->Update(notice.info, notice.kind, notice.nodeId, notice.reserved,
                             notice.open);
    }
    return true;
}

size_t CAppNetTriggerCtrl::GetQueueSize()
{
    CMySingleLock guard(&m_Lock);
    return m_Queue.size();
}

void* CAppNetTriggerCtrl::TriggerProcThread(void* param)
{
    static_cast<CAppNetTriggerCtrl*>(param)->TriggerProc();
    return nullptr;
}

void CAppNetTriggerCtrl::TriggerProc()
{
    while (m_bRunning) {
        DeliverOne();
        m_Pause.Pause(PASS_PAUSE_MS);
    }
}
