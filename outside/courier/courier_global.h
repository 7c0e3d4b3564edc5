// Export macro of libCourier: the COURIER_ functions and the classes the device SDK and the
// program share with it (nodes, processors, parameters, observers) leave the library.
#pragma once

#if defined(COURIER_LIBRARY)
#define COURIER_API __attribute__((visibility("default")))
#else
#define COURIER_API
#endif
