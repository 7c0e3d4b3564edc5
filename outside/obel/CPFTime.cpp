/*
 * Reads the real-time clock as Unix seconds or as a file time, and converts a stored moment by the
 * same scale and offset.
 */
#include "CPFTime.h"

#include <ctime>

namespace {
// 100-ns units between 1601-01-01 and 1970-01-01.
const unsigned long long kUnixEpochIn100ns = 116444736000000000ULL;
}

std::uint64_t CPFTime::GetTime()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec);
}

void CPFTime::GetFileTime(std::uint64_t& fileTime)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    fileTime = kUnixEpochIn100ns + static_cast<std::uint64_t>(now.tv_sec) * 10000000ULL +
               static_cast<std::uint64_t>(now.tv_nsec) / 100ULL;
}

// One second after 1970, m_seconds = 1, gives 116444736010000000.
std::uint64_t CPFTime::GetFileTime() const
{
    return kUnixEpochIn100ns + m_seconds * 10000000ULL;
}
