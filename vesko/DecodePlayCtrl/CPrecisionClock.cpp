/*
 * Runs a timerfd and a thread that blocks reading it, and turns each successful read into one
 * OnTicks call with the number of expiries. StartClock arms the timer before it creates the
 * thread; StopClock clears the running flag, waits for the thread and only then closes the timer.
 * The started flag is not atomic, so calls to the two must be serialised by the owner.
 */
#include "CPrecisionClock.h"

#include "CDebugLog.h"
#include "CMyThread.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

CPrecisionClock::CPrecisionClock(unsigned periodMicroseconds, bool runThread)
    : m_dwPeriod(periodMicroseconds), m_bRunThread(runThread), m_fdTimer(-1), m_hThread(0),
      m_bRunning(false), m_bStarted(false), m_ullOverruns(0)
{
}

CPrecisionClock::~CPrecisionClock()
{
    StopClock();
}

bool CPrecisionClock::StartClock()
{
    if (m_bStarted)
        return true;
    m_bStarted = true;
    if (!m_bRunThread)
        return true;
    m_fdTimer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (m_fdTimer < 0) {
        DEBUG_ABNORMAL("play clock: timerfd_create failed");
        return true;
    }
    itimerspec spec = {};
    // Split because tv_nsec must stay below one second: 8000 microseconds become 0 s and 8000000
    // ns.
    spec.it_interval.tv_sec = m_dwPeriod / 1000000;
    spec.it_interval.tv_nsec = static_cast<long>(m_dwPeriod % 1000000) * 1000;
    // A zero first expiry would leave the timer disarmed.
    spec.it_value = spec.it_interval;
    timerfd_settime(m_fdTimer, 0, &spec, nullptr);
    // Set before the thread exists, since its loop ends as soon as it reads false.
    m_bRunning = true;
    CMyThread::CreateThd(&TimerThread, this, &m_hThread, __FILE__, __LINE__, "Play Clock");
    return true;
}

bool CPrecisionClock::StopClock()
{
    if (!m_bStarted)
        return true;
    // A thread blocked in read notices this at the next expiry.
    m_bRunning = false;
    if (m_hThread)
        CMyThread::DestroyThd(m_hThread, __FILE__, __LINE__, "Play Clock");
    if (m_fdTimer >= 0)
        close(m_fdTimer);
    m_fdTimer = -1;
    m_bStarted = false;
    return true;
}

void* CPrecisionClock::TimerThread(void* param)
{
    CPrecisionClock* self = static_cast<CPrecisionClock*>(param);
    while (self->m_bRunning) {
        std::uint64_t expiries = 0;
        const ssize_t got = read(self->m_fdTimer, &expiries, sizeof(expiries));
        if (got == static_cast<ssize_t>(sizeof(expiries))) {
            // The read returns all expiries since the last one: 4 means 3 overruns and one OnTicks
            // call with 4.
            if (expiries > 1)
                self->m_ullOverruns += expiries - 1;
            // However late the wake-up, one call; the owner decides what the missed periods
            // mean.
            const unsigned count =
                expiries > UINT_MAX ? UINT_MAX : static_cast<unsigned>(expiries);
            // Checked again because the clock may have been stopped during the read.
            if (self->m_bRunning && count > 0)
                self->OnTicks(1, self->m_dwPeriod, count);
        } else if (got < 0 && errno != EINTR) {
            break;
        }
    }
    return nullptr;
}
