// Export macro of libTessel: only the TESSEL_ functions leave the library.
#pragma once

#if defined(TESSEL_LIBRARY)
#define TESSEL_API __attribute__((visibility("default")))
#else
#define TESSEL_API
#endif
