// An alarm-state observer of the transport that times another observer's call (or, without
// one, only counts: the bare reference), keeping every duration while collecting.
#pragma once

#include "CAlarmStateObserver.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class CTimedStateObserver : public CAlarmStateObserver
{
public:
    explicit CTimedStateObserver(CAlarmStateObserver* inner) : m_pInner(inner) {}

    void UpdateState(signed char flag, unsigned int value, ALARM_INDEX index,
                     signed char on) override;

    void Collect(bool on) { m_bCollect = on; }
    // The durations kept so far (nanoseconds), emptying the list.
    std::vector<std::uint64_t> Take();
    std::uint64_t Calls() const { return m_Calls; }

private:
    CAlarmStateObserver* m_pInner;
    std::atomic<bool> m_bCollect{false};
    std::atomic<std::uint64_t> m_Calls{0};
    std::mutex m_Lock;
    std::vector<std::uint64_t> m_Durations;
};
