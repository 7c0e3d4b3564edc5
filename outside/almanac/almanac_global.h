// Export macro of libAlmanac: the SCHE_ functions and the schedule iterator leave the library.
#pragma once

#if defined(ALMANAC_LIBRARY)
#define ALMANAC_API __attribute__((visibility("default")))
#else
#define ALMANAC_API
#endif
