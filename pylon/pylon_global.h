// Export macro of libPylon: only the PYLON_ functions leave the library.
#pragma once

#if defined(PYLON_LIBRARY)
#define PYLON_API __attribute__((visibility("default")))
#else
#define PYLON_API
#endif
