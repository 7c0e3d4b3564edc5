// Export macro of libGarnet: the GARNET_ functions and the library's own copy of Interlocked
// leave the library (CLocalNode and the node iterators carry the shared headers' own macro);
// everything else stays hidden.
#pragma once

#if defined(GARNET_LIBRARY)
#define GARNET_API __attribute__((visibility("default")))
#else
#define GARNET_API
#endif

// Members of exported classes that only the library itself calls.
#define GARNET_LOCAL __attribute__((visibility("hidden")))
