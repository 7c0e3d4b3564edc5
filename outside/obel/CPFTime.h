// Wall clock of the IP camera family library.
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
};
