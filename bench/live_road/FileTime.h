// The clock of live frames' record times: 100-ns units since 1601-01-01, from the wall clock, so
// that the recorders' process stamps and the client's process reads the same time.
#pragma once

#include <chrono>
#include <cstdint>

inline std::uint64_t FileTimeNow()
{
    const std::uint64_t unixEpoch = 116444736000000000ULL;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return unixEpoch + static_cast<std::uint64_t>(
                           std::chrono::duration_cast<std::chrono::microseconds>(since).count()) *
                           10;
}
