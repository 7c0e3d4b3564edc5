// Worker pool: a job queue served by workers that are added on demand up to a maximum and
// joined only by Destroy().
#pragma once

#include "CLock.h"
#include "CMyEvent.h"
#include "CMyThread.h"

#include <list>
#include <map>

enum ThreadPriority {
    ThreadPriorityHigh = 0,
    ThreadPriorityNormal = 1, // queued at the back; every other value goes to the front
};

class CThreadPool
{
public:
    struct tagThreadData {
        bool bFree;
        CMyEvent* pWaitEvent;
        pthread_t hThread;
        pthread_t dwThreadID;
    };

    CThreadPool(int poolSize, int maxPoolSize, bool createNow);
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    bool Create();
    void Run(ThreadFunc fn, void* arg, ThreadPriority priority = ThreadPriorityNormal);
    void Destroy();

    int GetPoolSize() const { return m_nPoolSize; }
    void SetPoolSize(int size) { m_nPoolSize = size; }
    void SetPoolMaxSize(int size) { m_nPoolMaxSize = size; }
    CMyEvent* GetShutdownHandle() const { return m_pShutdownEvent; }
    int GetWorkerCount();
    int GetQueuedJobCount();

private:
    struct Job {
        ThreadFunc fn;
        void* arg;
    };

    static void* ThreadProc(void* param);
    bool CreateThread(bool idle);
    CMyEvent* GetWaitHandle(pthread_t thread);
    bool GetThreadProc(pthread_t thread, ThreadFunc& fn, void** arg);
    void BusyNotify(pthread_t thread);
    void FinishNotify(pthread_t thread);

    std::list<Job> m_jobs;
    std::map<pthread_t, tagThreadData> m_threads;
    int m_nPoolSize;
    int m_nPoolMaxSize;
    CMyEvent* m_pShutdownEvent;
    bool m_bStopping; // Destroy has begun (the lock)
    CLock m_lock;
};
