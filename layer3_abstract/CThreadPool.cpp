#include "CThreadPool.h"

#include "CMySingleLock.h"

CThreadPool::CThreadPool(int poolSize, int maxPoolSize, bool createNow)
    : m_nPoolSize(poolSize), m_nPoolMaxSize(maxPoolSize), m_pShutdownEvent(nullptr),
      m_bStopping(false)
{
    if (createNow)
        Create();
}

CThreadPool::~CThreadPool()
{
    for (auto& entry : m_threads)
        delete entry.second.pWaitEvent;
    m_threads.clear();
    m_jobs.clear();
    delete m_pShutdownEvent;
}

bool CThreadPool::Create()
{
    CMySingleLock guard(&m_lock);
    if (!m_pShutdownEvent)
        m_pShutdownEvent = new CMyEvent(0, 1);
    m_bStopping = false;
    for (int i = 0; i < m_nPoolSize; ++i) {
        if (!CreateThread(true))
            break;
    }
    return true;
}

// Called with the lock held, so the new worker finds its entry when it looks itself up.
bool CThreadPool::CreateThread(bool idle)
{
    if (static_cast<int>(m_threads.size()) >= m_nPoolMaxSize)
        return false;
    pthread_t handle = 0;
    if (!CMyThread::CreateThd(&CThreadPool::ThreadProc, this, &handle, __FILE__, __LINE__,
                              "ThreadToolProc"))
        return false;
    tagThreadData data;
    data.bFree = idle;
    data.pWaitEvent = new CMyEvent(idle ? 0 : 1, 1);
    data.hThread = handle;
    data.dwThreadID = handle;
    m_threads[handle] = data;
    return true;
}

void CThreadPool::Run(ThreadFunc fn, void* arg, ThreadPriority priority)
{
    {
        CMySingleLock guard(&m_lock);
        if (priority == ThreadPriorityNormal)
            m_jobs.push_back(Job{fn, arg});
        else
            m_jobs.push_front(Job{fn, arg});
    }
    CMySingleLock guard(&m_lock);
    for (auto& entry : m_threads) {
        if (entry.second.bFree) {
            entry.second.bFree = false;
            entry.second.pWaitEvent->SetEvent();
            return;
        }
    }
    CreateThread(false);
}

void CThreadPool::Destroy()
{
    if (!m_pShutdownEvent)
        return;
    // Each worker's own event wakes it (an idle one at once, a busy one when its job returns);
    // it then sees the shutdown event.
    m_pShutdownEvent->SetEvent();
    {
        CMySingleLock guard(&m_lock);
        m_bStopping = true;
        for (auto& entry : m_threads) {
            if (entry.second.pWaitEvent)
                entry.second.pWaitEvent->SetEvent();
        }
    }

    // Workers only read the table under the lock, and it does not change shape here.
    for (auto& entry : m_threads) {
        pthread_t handle = entry.second.hThread;
        CMyThread::DestroyThd(handle, __FILE__, __LINE__, "ThreadToolProc");
        delete entry.second.pWaitEvent;
        entry.second.pWaitEvent = nullptr;
    }

    CMySingleLock guard(&m_lock);
    delete m_pShutdownEvent;
    m_pShutdownEvent = nullptr;
    m_jobs.clear();
    m_threads.clear();
}

int CThreadPool::GetWorkerCount()
{
    CMySingleLock guard(&m_lock);
    return static_cast<int>(m_threads.size());
}

int CThreadPool::GetQueuedJobCount()
{
    CMySingleLock guard(&m_lock);
    return static_cast<int>(m_jobs.size());
}

CMyEvent* CThreadPool::GetWaitHandle(pthread_t thread)
{
    CMySingleLock guard(&m_lock);
    auto it = m_threads.find(thread);
    if (it == m_threads.end()) {
        m_threads[thread] = tagThreadData{false, nullptr, 0, 0};
        return nullptr;
    }
    return it->second.pWaitEvent;
}

bool CThreadPool::GetThreadProc(pthread_t, ThreadFunc& fn, void** arg)
{
    CMySingleLock guard(&m_lock);
    if (m_jobs.empty())
        return false;
    fn = m_jobs.front().fn;
    *arg = m_jobs.front().arg;
    m_jobs.pop_front();
    return true;
}

void CThreadPool::BusyNotify(pthread_t thread)
{
    CMySingleLock guard(&m_lock);
    auto it = m_threads.find(thread);
    if (it != m_threads.end())
        it->second.bFree = false;
}

// With jobs left the worker stays busy and its event signalled, so it takes the next at once;
// so does a worker of a pool being destroyed, which then sees the shutdown.
void CThreadPool::FinishNotify(pthread_t thread)
{
    CMySingleLock guard(&m_lock);
    if (!m_jobs.empty() || m_bStopping)
        return;
    auto it = m_threads.find(thread);
    if (it != m_threads.end()) {
        it->second.bFree = true;
        it->second.pWaitEvent->ResetEvent();
    }
}

void* CThreadPool::ThreadProc(void* param)
{
    CThreadPool* pool = static_cast<CThreadPool*>(param);
    const pthread_t self = CMyThread::GetCurrentThreadID();
    CMyEvent* waitEvent = pool->GetWaitHandle(self);
    CMyEvent* shutdownEvent = pool->GetShutdownHandle();
    if (!waitEvent || !shutdownEvent)
        return nullptr;

    // Only the worker's own event is waited for: Destroy sets it after the shutdown event. A
    // wait on both took them in turn, 10 ms each, so a job queued while the worker looked at
    // the shutdown event waited up to 10 ms to start.
    for (;;) {
        if (waitEvent->WaitEvent(INFINITE) != WAIT_OBJECT_0)
            break;
        if (shutdownEvent->WaitEvent(0) == WAIT_OBJECT_0)
            break;
        ThreadFunc fn = nullptr;
        void* arg = nullptr;
        if (pool->GetThreadProc(self, fn, &arg)) {
            pool->BusyNotify(self);
            fn(arg);
        }
        pool->FinishNotify(self);
    }
    return nullptr;
}
