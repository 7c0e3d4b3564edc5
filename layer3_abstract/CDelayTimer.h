// Lock-protected stopwatch (fed increments), clock (fed absolute 100-ns times, reads
// microseconds) and countdown. Time units are the caller's; nothing here reads a clock.
#pragma once

#include "BaseTypes.h"
#include "CLock.h"

enum {
    TIMER_NO_ACTION = 0,
    TIMER_RUNNING = 1,
    TIMER_TIMER_END = 2,
};

static const unsigned long long DELAY_ENDLESS = 0xFFFFFFFFFFFFFFFFULL;

class CDelayTimer
{
public:
    CDelayTimer();
    virtual ~CDelayTimer();

    // isTimer non-zero: stopwatch; 0: clock.
    bool StartTiming(signed char isTimer);
    unsigned int StopTiming();
    unsigned int Timekeeper(const unsigned long long& increment, unsigned long long& total);
    unsigned int Timekeeper(const _file_time& now, unsigned long long& elapsedUs);

    bool StartDelay(unsigned long long countdown);
    void StopDelay();
    unsigned int Delaykeeper(unsigned long long elapsed, unsigned long long& remaining);

    unsigned int GetCurStatus() const { return m_Status; }

private:
    CLock m_lock;
    signed char m_IsTimer;
    volatile unsigned int m_Status;
    _file_time m_FirstTime;
    unsigned long long m_Total;
    unsigned long long m_Delayus;
};
