// A periodic clock on a thread of its own: a timerfd on CLOCK_MONOTONIC; each wake-up calls
// OnTicks once with the number of periods that passed since the previous one (more than 1 when
// the thread was still busy at the following expiries). By default that is one OnTimer call:
// missed expiries are not made up. Without a thread (tests) the clock only keeps its started
// state and the owner's OnTimer or OnTicks is called by hand.
#pragma once

#include <atomic>
#include <pthread.h>

class CPrecisionClock
{
public:
    CPrecisionClock(unsigned periodMicroseconds, bool runThread);
    // A derived class stops the clock in its own destructor, before its OnTimer goes away.
    virtual ~CPrecisionClock();
    CPrecisionClock(const CPrecisionClock&) = delete;
    CPrecisionClock& operator=(const CPrecisionClock&) = delete;

    virtual void OnTimer(unsigned id, unsigned period) = 0;
    // One wake-up after count periods (at least 1).
    virtual void OnTicks(unsigned id, unsigned period, unsigned count)
    {
        (void)count;
        OnTimer(id, period);
    }

    bool StartClock();
    // Waits for the clock thread to end (at most one period). Never call it on the clock thread.
    bool StopClock();
    bool IsClockStop() const { return !m_bStarted; }
    unsigned GetPeriod() const { return m_dwPeriod; }
    // Expiries that passed while the clock thread was still busy with an earlier tick (they
    // are not made up); counted since construction.
    unsigned long long GetOverrunCount() const { return m_ullOverruns; }

    static void* TimerThread(void* param);

private:
    unsigned m_dwPeriod;
    bool m_bRunThread;
    int m_fdTimer;
    pthread_t m_hThread;
    std::atomic<bool> m_bRunning;
    bool m_bStarted;
    std::atomic<unsigned long long> m_ullOverruns;
};
