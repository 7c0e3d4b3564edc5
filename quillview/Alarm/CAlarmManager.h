// The alarm engine: one CAlarm per alarm linkage rule, fed by the device alarm states of the
// transport (libCourier) and ticked by its own timer thread "报警时钟延迟处理线程！" every 500 ms.
// The trigger store (libBelfry) reports the rules to it; the transport's call only queues the
// state change in each alarm of its source; all state-machine work and every output open and
// close happen on the timer thread, or on the rule-changing thread when a rule goes.
//
// Lock order: the manager's lock (the map; held for a whole tick), then one alarm's lock, then
// that alarm's output's lock, then the linkage notifier's lock. All are recursive.
// Lifecycle (main thread): Initial, Ready, StartupAlarmProc; StopAlarmProc, UnReady, Quit.
#pragma once

#include "AlarmStateInfo.h"
#include "CPassPause.h"

#include "CAlarmStateObserver.h"
#include "CLock.h"
#include "CSingleton.h"
#include "CTrigggerUpdate.h"

#include <pthread.h>

#include <atomic>
#include <map>
#include <set>
#include <utility>

class CAlarm;
class CAlarmAbstractFactory;

class CAlarmManager : public CTrigggerUpdate,
                      public CAlarmStateObserver,
                      public CSingleton<CAlarmManager>
{
public:
    // Node id, then alarm type.
    typedef std::pair<unsigned int, unsigned char> AlarmKey;
    typedef std::map<AlarmKey, std::set<CAlarm*>> AlarmListMap;

    CAlarmManager();
    ~CAlarmManager() override;
    CAlarmManager(const CAlarmManager&) = delete;
    CAlarmManager& operator=(const CAlarmManager&) = delete;

    // Binds the factory (not owned); once until Quit.
    bool Initial(CAlarmAbstractFactory* factory);
    // Registers with the trigger store, then with the transport.
    bool Ready();
    // Starts the timer thread; false before Initial; true while it runs.
    bool StartupAlarmProc();
    // Ends the timer thread after its current tick.
    void StopAlarmProc();
    // Unregisters from both, then drops every alarm (closing open outputs).
    void UnReady();
    void Quit();

    // CTrigggerUpdate: the rule-changing thread.
    void AddAlarmTrigger(CTriggerNode* rule) override;
    void DelAlarmTrigger(CTriggerNode* rule) override;
    // CAlarmStateObserver: the transport's threads. flag is not used.
    void UpdateState(signed char flag, unsigned int value, ALARM_INDEX index,
                     signed char on) override;

    // Under the lock: the first alarm of the rule's key equal to the rule.
    bool GetAlarm(CTriggerNode* rule, AlarmListMap& map, CAlarm*& out);
    // Takes every alarm out of the map, then destroys them outside the lock.
    void RemoveAll();
    // One tick: every alarm, keys in order, under the lock.
    void TimeElapseProc(unsigned int elapsed);
    static void* TimeElapseThread(void* param);

    // The number of alarms held.
    size_t GetAlarmCount();
    // The tick's period, 500 ms; tests put a function of their own (null restores the system
    // sleep). Every tick counts 500 whatever time passed.
    void SetSleep(const CPassPause::Function& sleep) { m_Pause.Set(sleep); }

    static const unsigned int TICK_MS = 500;

private:
    void TimeElapseLoop();

    CLock m_Lock;
    AlarmListMap m_AlarmListMap;
    CAlarmAbstractFactory* m_pFactory;
    bool m_bInitial;
    pthread_t m_TimeElapseThreadH;
    std::atomic<bool> m_bRunning;
    CPassPause m_Pause;
};
