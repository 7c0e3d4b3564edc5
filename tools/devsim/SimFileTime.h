// The clock of live frames' record times: 100-ns units since 1601-01-01, from the wall clock, so
// that a simulated recorder stamps and the client's process reads the same time.
#pragma once

#include <chrono>
#include <cstdint>

namespace devsim {

const uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;

inline uint64_t FileTimeNow()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return kFileTimeUnixEpoch +
           static_cast<uint64_t>(
               std::chrono::duration_cast<std::chrono::microseconds>(since).count()) *
               10;
}

} // namespace devsim
