// Export macro of libWarden: the WARDEN_ functions, the user node and the user iterators leave
// the library; everything else stays hidden.
#pragma once

#if defined(WARDEN_LIBRARY)
#define WARDEN_API __attribute__((visibility("default")))
#else
#define WARDEN_API
#endif
