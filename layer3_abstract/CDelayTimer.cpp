/*
 * Runs a stopwatch, a clock or a countdown on one lock and one status. A Start call sets the
 * status to running, the caller then feeds times to the matching keeper, and a Stop call returns
 * it to no action. The uses share m_Status, so one object serves one of them at a time.
 */
#include "CDelayTimer.h"

#include "CDebugLog.h"
#include "CMySingleLock.h"
#include "QvAssert.h"

CDelayTimer::CDelayTimer()
    : m_IsTimer(0), m_Status(TIMER_NO_ACTION), m_FirstTime(ZERO_FILE_TIME), m_Total(0), m_Delayus(0)
{
}

CDelayTimer::~CDelayTimer() {}

bool CDelayTimer::StartTiming(signed char isTimer)
{
    CMySingleLock guard(&m_lock);
    QV_ASSERT(TIMER_NO_ACTION == m_Status || TIMER_TIMER_END == m_Status);
    m_IsTimer = isTimer ? 1 : 0;
    if (m_IsTimer)
        m_Total = 0;
    else
        m_FirstTime = ZERO_FILE_TIME;
    m_Status = TIMER_RUNNING;
    return true;
}

unsigned int CDelayTimer::StopTiming()
{
    CMySingleLock guard(&m_lock);
    const unsigned int before = m_Status;
    m_Status = TIMER_NO_ACTION;
    m_FirstTime = ZERO_FILE_TIME;
    m_Total = 0;
    return before;
}

unsigned int CDelayTimer::Timekeeper(const unsigned long long& increment, unsigned long long& total)
{
    CMySingleLock guard(&m_lock);
    QV_ASSERT(m_IsTimer);
    // total is written only while running; otherwise the caller's value stays.
    if (m_Status == TIMER_RUNNING) {
        m_Total += increment;
        total = m_Total;
    }
    return m_Status;
}

unsigned int CDelayTimer::Timekeeper(const _file_time& now, unsigned long long& elapsedUs)
{
    CMySingleLock guard(&m_lock);
    QV_ASSERT(!m_IsTimer);
    QV_ASSERT(now != ZERO_FILE_TIME);
    if (m_Status != TIMER_RUNNING)
        return m_Status;
    // The first time fed becomes the zero point, so that call reports 0.
    if (m_FirstTime == ZERO_FILE_TIME)
        m_FirstTime = now;
    if (now < m_FirstTime) {
        CDebugLog::NormalLog("设备时间错误 !\n", __FILE__, __LINE__);
        elapsedUs = 0;
        return m_Status;
    }
    // 100-ns units to whole microseconds: 25 units give 2.
    elapsedUs = (now - m_FirstTime) / 10;
    return TIMER_RUNNING;
}

bool CDelayTimer::StartDelay(unsigned long long countdown)
{
    CMySingleLock guard(&m_lock);
    QV_ASSERT(TIMER_NO_ACTION == m_Status || TIMER_TIMER_END == m_Status);
    m_Delayus = countdown;
    m_Status = TIMER_RUNNING;
    return true;
}

void CDelayTimer::StopDelay()
{
    CMySingleLock guard(&m_lock);
    m_Delayus = 0;
    m_Status = TIMER_NO_ACTION;
}

unsigned int CDelayTimer::Delaykeeper(unsigned long long elapsed, unsigned long long& remaining)
{
    CMySingleLock guard(&m_lock);
    if (m_Status != TIMER_RUNNING) {
        QV_ASSERT(m_Delayus == 0);
        remaining = 0;
        return m_Status;
    }
    if (m_Delayus == DELAY_ENDLESS) {
        remaining = DELAY_ENDLESS;
        return TIMER_RUNNING;
    }
    // elapsed is the time since the previous call, as it is subtracted each time. A delay of 100
    // fed 30 leaves 70; fed 70 more it ends, and the end status stays until a Stop or Start call.
    if (elapsed < m_Delayus) {
        m_Delayus -= elapsed;
        remaining = m_Delayus;
        return TIMER_RUNNING;
    }
    m_Delayus = 0;
    m_Status = TIMER_TIMER_END;
    remaining = 0;
    return TIMER_TIMER_END;
}
