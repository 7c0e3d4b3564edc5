// Export macro of libVesko: only the VESKO_ functions leave the library.
#pragma once

#if defined(VESKO_LIBRARY)
#define VESKO_API __attribute__((visibility("default")))
#else
#define VESKO_API
#endif
