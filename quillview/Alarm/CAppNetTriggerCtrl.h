// The alarm-linkage notifier: the alarm outputs queue linkage notices (SetAlarmTrigger, any
// thread, returns at once); the notify thread "报警联动通知处理线程！" hands them one at a time,
// in queue order, to every registered observer, with a pause of 50 ms after every pass, so that
// at most about 20 notices a second reach the user interface. The queue has no bound.
//
// Locks: the queue lock guards the queue and the observer set and is never held while an
// observer runs, so observers may queue notices and take their own locks. A delivery holds the
// delivery lock (recursive), which DeleteObserver takes after removing the observer: once
// DeleteObserver has returned, no call reaches the observer. Do not call DeleteObserver while
// holding a lock that an observer's Update takes. Lock order: an output's lock, then the queue
// lock; the delivery lock, then an observer's locks, then the queue lock.
#pragma once

#include "AlarmStateInfo.h"
#include "CPassPause.h"

#include "CLock.h"
#include "CSingleton.h"

#include <pthread.h>

#include <atomic>
#include <deque>
#include <set>

class CAlarmTriggerObserver;

class CAppNetTriggerCtrl : public CSingleton<CAppNetTriggerCtrl>
{
public:
    // One notice.
    struct alarm_and_triggerInfo
    {
        _net_alarm_state_info info;
        unsigned int kind;
        unsigned int nodeId;
        unsigned int reserved;
        signed char open;
    };

    CAppNetTriggerCtrl();
    virtual ~CAppNetTriggerCtrl();
    CAppNetTriggerCtrl(const CAppNetTriggerCtrl&) = delete;
    CAppNetTriggerCtrl& operator=(const CAppNetTriggerCtrl&) = delete;

    // Starts the notify thread; true while it runs (a second call starts nothing). False when
    // the thread cannot be created: the notices then stay queued until a Start succeeds.
    bool Start();
    // Ends the notify thread after its current pass; queued notices stay for the next Start.
    void Stop();

    void SetAlarmTrigger(_net_alarm_state_info info, unsigned int kind, unsigned int nodeId,
                         unsigned int reserved, signed char open);
    // Registers an observer once; removing an unknown one changes nothing.
    void AddObserver(CAlarmTriggerObserver* observer);
    void DeleteObserver(CAlarmTriggerObserver* observer);

    // One pass of the notify thread without its pause: takes the oldest notice and hands it to
    // every observer. False when the queue was empty. Tests call it with the thread stopped.
    bool DeliverOne();
    size_t GetQueueSize();

    // The pause after each pass, 50 ms; tests put a function of their own (null restores the
    // system sleep).
    void SetSleep(const CPassPause::Function& sleep) { m_Pause.Set(sleep); }

    static void* TriggerProcThread(void* param);

private:
    void TriggerProc();
    bool IsRegistered(CAlarmTriggerObserver* observer);

    static const unsigned long PASS_PAUSE_MS = 50;

    pthread_t m_hThread;
    std::atomic<bool> m_bRunning;
    CLock m_Lock;
    std::deque<alarm_and_triggerInfo> m_Queue;
    std::set<CAlarmTriggerObserver*> m_Observers;
    CLock m_DeliveryLock;
    CPassPause m_Pause;
    CLock m_StartStopLock;
};
