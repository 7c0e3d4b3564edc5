// Export macro of libBelfry: only the BELFRY_ functions leave the library.
#pragma once

#if defined(BELFRY_LIBRARY)
#define BELFRY_API __attribute__((visibility("default")))
#else
#define BELFRY_API
#endif
