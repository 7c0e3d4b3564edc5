// Starts and joins POSIX threads. The diagnostic file, line and name are accepted and not used.
#pragma once

#include <pthread.h>

typedef void* (*ThreadFunc)(void*);

class CMyThread
{
public:
    // Returns the handle of the new joinable thread, or 0 when it could not be created.
    static pthread_t CreateThd(ThreadFunc fn, void* arg, const char* file, int line,
                               const char* name);
    static pthread_t CreateThd(ThreadFunc fn, void* arg, pthread_t* handle, const char* file,
                               int line, const char* name);
    // Joins a running thread and clears the handle; does not ask the thread to stop.
    static void DestroyThd(pthread_t& handle, const char* file, int line, const char* name);
    static pthread_t GetCurrentThreadID();
};
