/*
 * Keeps the alarms of the linkage rules in a map by source node and alarm type, and drives them
 * from a timer thread. Rule reports add or remove entries, counting equal rules on one alarm;
 * state reports are queued in the alarms under the matching key, and the next tick works the
 * queues off. An alarm held in the map is destroyed only after it has been taken out under the
 * lock, so neither a tick nor a state report can still reach it.
 */
#include "CAlarmManager.h"

#include "CAlarm.h"

#include "Belfry.h"
#include "CMyThread.h"
#include "CMySingleLock.h"
#include "Courier.h"
#include "QvAssert.h"

#include <vector>

namespace {

const char THREAD_NAME[] = "报警时钟延迟处理线程！";

} // namespace

CAlarmManager::CAlarmManager()
    : m_pFactory(nullptr), m_bInitial(false), m_TimeElapseThreadH(0), m_bRunning(false)
{
}

CAlarmManager::~CAlarmManager()
{
    QV_ASSERT(!m_bInitial);
    StopAlarmProc();
    RemoveAll();
}

bool CAlarmManager::Initial(CAlarmAbstractFactory* factory)
{
    QV_ASSERT(!m_bInitial);
    m_pFactory = factory;
    m_bInitial = true;
    return true;
}

bool CAlarmManager::Ready()
{
    BELFRY_AddTriggerUpdateObserver(this);
    COURIER_AddAlarmStateObserver(this);
    return true;
}

bool CAlarmManager::StartupAlarmProc()
{
    if (!m_bInitial)
        return false;
    if (m_bRunning)
        return true;
    // Set before the thread exists, because its loop tests the flag first and would otherwise end
    // at once.
    m_bRunning = true;
    m_TimeElapseThreadH = CMyThread::CreateThd(&CAlarmManager::TimeElapseThread, this, __FILE__,
                                               __LINE__, THREAD_NAME);
    if (m_TimeElapseThreadH == 0)
        m_bRunning = false;
    return m_bRunning;
}

void CAlarmManager::StopAlarmProc()
{
    m_bRunning = false;
    if (m_TimeElapseThreadH != 0)
        CMyThread::DestroyThd(m_TimeElapseThreadH, __FILE__, __LINE__, THREAD_NAME);
}

void CAlarmManager::UnReady()
{
    // Both sources are cut off before the map is emptied; the other way round, a rule reported in
    // between would leave its alarm behind.
    BELFRY_DelTriggerUpdateObserver(this);
    COURIER_DelAlarmStateObserver(this);
    RemoveAll();
}

void CAlarmManager::Quit()
{
    m_bInitial = false;
    m_pFactory = nullptr;
}

void CAlarmManager::AddAlarmTrigger(CTriggerNode* rule)
{
    if (rule == nullptr)
        return;
    {
        CMySingleLock guard(&m_Lock);
        CAlarm* held = nullptr;
        // An equal rule reported again shares the alarm it already has.
        if (GetAlarm(rule, m_AlarmListMap, held)) {
            held->AddRule();
            return;
        }
    }
    // The factory's work runs outside the lock: the tick and the transport go on meanwhile.
    CAlarm* alarm = new CAlarm(*rule, m_pFactory);
    if (!alarm->IsValid()) {
        delete alarm;
        return;
    }
    // The lock was open during construction, so an equal rule may have been added meanwhile; the
    // new alarm is then surplus and is destroyed once the lock is released.
    CAlarm* duplicate = nullptr;
    {
        CMySingleLock guard(&m_Lock);
        CAlarm* held = nullptr;
        if (GetAlarm(rule, m_AlarmListMap, held)) {
            held->AddRule();
            duplicate = alarm;
        } else {
            m_AlarmListMap[AlarmKey(rule->GetNodeID(), rule->GetAlarmType())].insert(alarm);
        }
    }
    delete duplicate;
}

void CAlarmManager::DelAlarmTrigger(CTriggerNode* rule)
{
    if (rule == nullptr)
        return;
    CAlarm* gone = nullptr;
    {
        CMySingleLock guard(&m_Lock);
        CAlarm* alarm = nullptr;
        // A rule reported twice has count 2: the first removal leaves 1 and returns, the second
        // reaches 0 and takes the alarm out.
        if (!GetAlarm(rule, m_AlarmListMap, alarm) || alarm->DropRule() > 0)
            return;
        const auto key = m_AlarmListMap.find(AlarmKey(rule->GetNodeID(), rule->GetAlarmType()));
        key->second.erase(alarm);
        if (key->second.empty())
            m_AlarmListMap.erase(key);
        gone = alarm;
    }
    // Closes an open output on this thread.
    delete gone;
}

void CAlarmManager::UpdateState(signed char, unsigned int value, ALARM_INDEX index,
                                signed char on)
{
    _net_alarm_state_info info;
    info.dwValue = value;
    info.dwNodeID = index.dwNodeID;
    info.byAlarmType = index.byAlarmType;
    // The info keeps the value as reported while the alarms get 0 or 1: an on of 5 gives byState 5
    // and a queued 1.
    info.byState = on;
    CMySingleLock guard(&m_Lock);
    const auto key = m_AlarmListMap.find(AlarmKey(index.dwNodeID, index.byAlarmType));
    if (key == m_AlarmListMap.end())
        return;
    for (CAlarm* alarm : key->second)
        alarm->AlarmIn(on != 0 ? 1 : 0, info);
}

// The callers already hold the lock, which works because it is recursive. They may use the alarm
// found only while they keep it, as a removal could delete it afterwards.
bool CAlarmManager::GetAlarm(CTriggerNode* rule, AlarmListMap& map, CAlarm*& out)
{
    out = nullptr;
    CMySingleLock guard(&m_Lock);
    const auto key = map.find(AlarmKey(rule->GetNodeID(), rule->GetAlarmType()));
    if (key == map.end())
        return false;
    for (CAlarm* alarm : key->second) {
        if (*alarm == *rule) {
            out = alarm;
            return true;
        }
    }
    return false;
}

void CAlarmManager::RemoveAll()
{
    std::vector<CAlarm*> alarms;
    {
        CMySingleLock guard(&m_Lock);
        for (auto& key : m_AlarmListMap)
            alarms.insert(alarms.end(), key.second.begin(), key.second.end());
        m_AlarmListMap.clear();
    }
    for (CAlarm* alarm : alarms)
        delete alarm;
}

void CAlarmManager::TimeElapseProc(unsigned int elapsed)
{
    CMySingleLock guard(&m_Lock);
    for (auto& key : m_AlarmListMap)
        for (CAlarm* alarm : key.second)
            alarm->Timer(elapsed);
}

size_t CAlarmManager::GetAlarmCount()
{
    CMySingleLock guard(&m_Lock);
    size_t count = 0;
    for (const auto& key : m_AlarmListMap)
        count += key.second.size();
    return count;
}

void* CAlarmManager::TimeElapseThread(void* param)
{
    static_cast<CAlarmManager*>(param)->TimeElapseLoop();
    return nullptr;
}

// The first tick comes without a pause. The flag is read once per round, so the loop ends only
// after the tick and pause under way.
void CAlarmManager::TimeElapseLoop()
{
    while (m_bRunning) {
        TimeElapseProc(TICK_MS);
        m_Pause.Pause(TICK_MS);
    }
}
