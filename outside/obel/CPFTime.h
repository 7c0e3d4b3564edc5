// Wall clock of the IP camera family library, and one moment given in seconds since 1970 read
// back as a file time (the schedule library's form of the same class).
#pragma once

#include "obel_global.h"

#include <cstdint>

class OBEL_IPC_API CPFTime
{
public:
    // Seconds since 1970-01-01 UTC.
    static std::uint64_t GetTime();
    // 100-ns units since 1601-01-01 UTC.
    static void GetFileTime(std::uint64_t& fileTime);

    // The moment `seconds` since 1970-01-01 UTC.
    explicit CPFTime(std::uint64_t seconds) : m_seconds(seconds) {}
    // That moment in 100-ns units since 1601-01-01 UTC.
    std::uint64_t GetFileTime() const;

private:
    std::uint64_t m_seconds;
};
