// Periods of the library's threads, for tests: the login pass (100 ms), the automatic
// connection pass (1000 ms), the login reply limit (120 s) and the head packet wait (5 s).
// 0 keeps a value. Call before PYLON_Start.
#pragma once

#include "pylon_global.h"

PYLON_API void PYLON_SetPeriods(unsigned int loginPassMs, unsigned int connectPassMs,
                                unsigned int loginReplyLimitMs, unsigned int headWaitMs);

