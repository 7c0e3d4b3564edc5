// Export macro of libLexa: only the LANGUAGE_SRC_ functions leave the library.
#pragma once

#if defined(LEXA_LIBRARY)
#define LEXA_API __attribute__((visibility("default")))
#else
#define LEXA_API
#endif
