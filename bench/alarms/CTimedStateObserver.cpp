/*
 * Times each alarm-state call it forwards and keeps the nanoseconds while collecting; without an
 * inner observer the timed work is just the counter's increment.
 */
#include "CTimedStateObserver.h"

#include <chrono>

void CTimedStateObserver::UpdateState(signed char flag, unsigned int value, ALARM_INDEX index,
                                      signed char on)
{
    const auto start = std::chrono::steady_clock::now();
    if (m_pInner)
        m_pInner->UpdateState(flag, value, index, on);
    else
        ++m_Calls;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    if (m_pInner)
        ++m_Calls;
    if (!m_bCollect)
        return;
    // Locked only after the duration is taken, so waiting for Take does not count in it.
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Durations.push_back(static_cast<std::uint64_t>(ns));
}

std::vector<std::uint64_t> CTimedStateObserver::Take()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    std::vector<std::uint64_t> out;
    out.swap(m_Durations);
    return out;
}
