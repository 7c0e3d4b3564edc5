// Export macro of libConduit: only the CONDUIT_ functions and the listen observer leave it.
#pragma once

#if defined(CONDUIT_LIBRARY)
#define CONDUIT_API __attribute__((visibility("default")))
#else
#define CONDUIT_API
#endif
