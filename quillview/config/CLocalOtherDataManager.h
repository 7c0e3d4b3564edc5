// Applies the configuration packs that pages submit for the settings items: a worker thread
// hands each queued copy to the user-interface thread (a queued signal), where the local
// configuration manager applies it, and then tells the observers which requester it came from.
#pragma once

#include "BaseTypes.h"
#include "CLock.h"
#include "CSingleton.h"
#include "Observer.h"

#include <QObject>

#include <pthread.h>

#include <atomic>
#include <list>

class CConfigPack;

// Spelled so in the observable's class name, which qt_metacast answers to.
typedef void* LPVOID;

class CLocalOtherDataManager : public QObject,
                               public CSyncObservable<int>,
                               public CSyncObservable<LPVOID>
{
    Q_OBJECT
    friend class CSingleton<CLocalOtherDataManager>;

public:
    static const unsigned long DEFAULT_PASS_PERIOD_MS = 100;

    ~CLocalOtherDataManager() override;

    using CSyncObservable<int>::AddObserver;
    using CSyncObservable<void*>::AddObserver;
    using CSyncObservable<int>::DeleteObserver;
    using CSyncObservable<void*>::DeleteObserver;

    // The node type is not used.
    int Initial(unsigned int dwNodeType);
    void Quit();
    int Start();
    // Joins the worker, then passes on every pack still queued on the calling thread; on the
    // user-interface thread they are applied before Stop returns.
    void Stop();
    // Queues a copy; the caller keeps its pack. After Stop the copy is passed on at once.
    void UpdateCfgData(CConfigPack* pPack, void* pRequester);
    // Inside a void* observer's Update (the answer to a queued pack, on the answering thread):
    // whether that pack was passed on to the settings items.
    static bool IsAnswerSuccess();
    int UpdateDataToSystem(CConfigPack* pPack);

    // The worker's sleep between passes; the default suits the program.
    void SetPassPeriod(unsigned long ms) { m_dwPassPeriodMs = ms; }

    static void* DataManThread(void* pParam);
    // One pass: tells the int observers, then passes on every queued pack in order.
    void DataManThreadProc();

signals:
    void SigSeriesCfgUpdate(tuint32, tuint32, tuint_ptr);

public slots:
    void SlotSeriesCfgUpdate(tuint32, tuint32, tuint_ptr pPack);

private:
    struct _cfg_pack_entry
    {
        CConfigPack* pPack; // owned by the entry
        void* pRequester;
    };

    CLocalOtherDataManager();
    // On the user-interface thread: first the packs already posted, then a direct pass.
    void FinalPass();
    bool HandOn(CConfigPack* pPack, bool bOnOwnThread);

    std::list<_cfg_pack_entry> m_CfgPackList;
    CLock m_QueueLock;
    pthread_t m_ThreadHandle;
    std::atomic<bool> m_bRunning;
    CLock m_StartStopLock;
    std::atomic<bool> m_bStopped;
    std::atomic<unsigned long> m_dwPassPeriodMs;
};
