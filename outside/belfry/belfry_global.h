// Export macro of libBelfry: the BELFRY_ functions, the rule node and the rule iterator leave
// the library; everything else stays hidden.
#pragma once

#if defined(BELFRY_LIBRARY)
#define BELFRY_API __attribute__((visibility("default")))
#else
#define BELFRY_API
#endif
