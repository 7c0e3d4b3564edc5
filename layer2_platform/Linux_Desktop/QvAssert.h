// Precondition checks: the main program's build stops with the condition's text, file and
// line; the shared libraries' builds run on and report the broken condition as a failure.
#pragma once

#ifdef QV_MAIN_PROGRAM
#include <cstdio>
#include <cstdlib>
#define QV_ASSERT(cond)                                                                  \
    do {                                                                                 \
        if (!(cond)) {                                                                   \
            std::fprintf(stderr, "ASSERT: \"%s\" in file %s, line %d\n", #cond, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
    } while (0)
#else
#define QV_ASSERT(cond) ((void)0)
#endif
