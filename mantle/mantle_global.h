// Export macro of libMantle: the six window and file-system helpers leave the library, nothing
// else.
#pragma once

#if defined(MANTLE_LIBRARY)
#define MANTLE_API __attribute__((visibility("default")))
#else
#define MANTLE_API
#endif
