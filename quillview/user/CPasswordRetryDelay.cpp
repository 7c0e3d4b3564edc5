/*
 * Counts wrong attempts in a row and turns the count into a moment on the clock before which the
 * next one should not be checked. Failed raises the count and sets that moment, the Remaining
 * methods measure the clock against it, and Succeeded clears both.
 */
#include "CPasswordRetryDelay.h"

#include <chrono>

namespace
{

qint64 SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

CPasswordRetryDelay::CPasswordRetryDelay(Clock clock)
    : m_Clock(clock ? clock : Clock(SteadyMs))
    , m_nFailures(0)
    , m_llNotBefore(0)
{}

void CPasswordRetryDelay::SetClock(Clock clock)
{
    m_Clock = clock ? clock : Clock(SteadyMs);
    // The old end time was measured on the old clock and means nothing on the new one, so a count
    // past the free attempts starts its full wait again.
    m_llNotBefore = 0;
    if (m_nFailures > FREE_ATTEMPTS)
        m_llNotBefore = m_Clock() + DelayAfter(m_nFailures);
}

qint64 CPasswordRetryDelay::RemainingMs() const
{
    const qint64 left = m_llNotBefore - m_Clock();
    return left > 0 ? left : 0;
}

int CPasswordRetryDelay::RemainingSeconds() const
{
    // With 1 ms left this gives (1 + 999) / 1000 = 1, so a running wait is not shown as 0 seconds.
    return static_cast<int>((RemainingMs() + 999) / 1000);
}

void CPasswordRetryDelay::Failed()
{
    if (m_nFailures < MAX_COUNTED_FAILURES)
        ++m_nFailures;
    const qint64 delay = DelayAfter(m_nFailures);
    if (delay > 0)
        m_llNotBefore = m_Clock() + delay;
    if (m_OnChange)
        m_OnChange();
}

void CPasswordRetryDelay::Succeeded()
{
    const bool counted = m_nFailures != 0;
    m_nFailures = 0;
    m_llNotBefore = 0;
    if (counted && m_OnChange)
        m_OnChange();
}

void CPasswordRetryDelay::Restore(int failures, qint64 remainingMs)
{
    m_nFailures = qBound(0, failures, MAX_COUNTED_FAILURES);
    m_llNotBefore = 0;
    const qint64 wait = qBound<qint64>(0, remainingMs, DelayAfter(m_nFailures));
    if (wait > 0)
        m_llNotBefore = m_Clock() + wait;
}

qint64 CPasswordRetryDelay::DelayAfter(int failures)
{
    if (failures <= FREE_ATTEMPTS)
        return 0;
    qint64 delay = FIRST_DELAY_MS;
    // 3 failures skip the loop and give 1000 ms, 7 give 16000, and 8 reach 32000, which is cut to
    // 30000. Stopping at the ceiling also keeps a count of 1000 from overflowing.
    for (int n = FREE_ATTEMPTS + 1; n < failures && delay < MAX_DELAY_MS; ++n)
        delay *= 2;
    return delay < MAX_DELAY_MS ? delay : MAX_DELAY_MS;
}
