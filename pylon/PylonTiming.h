// Periods of the library's threads, for tests: the login pass (100 ms), the automatic
// connection pass (1000 ms), the login reply limit (120 s) and the head packet wait (5 s).
// 0 keeps a value. Call before PYLON_Start.
#pragma once

#include "pylon_global.h"

PYLON_API void PYLON_SetPeriods(unsigned int loginPassMs, unsigned int connectPassMs,
                                unsigned int loginReplyLimitMs, unsigned int headWaitMs);

// Limits of device connections, in ms (the program's settings; 0 keeps a value): how long a
// connect may take (10 s), and the silence of a connected device after which the transport
// asks it with a keep-alive (4 s) and after which it counts as lost (10 s) and is logged in
// again. A device that refused the login is asked again after the connect limit too, as one
// that did not answer the connect would be. Call after PYLON_Initial.
PYLON_API void PYLON_SetConnectionLimits(unsigned int connectMs, unsigned int keepAliveMs,
                                         unsigned int silenceMs);

