// Export macro of libSonde: only the SONDE_ functions leave the library.
#pragma once

#if defined(SONDE_LIBRARY)
#define SONDE_API __attribute__((visibility("default")))
#else
#define SONDE_API
#endif
