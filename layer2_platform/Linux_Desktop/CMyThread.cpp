/*
 * Creates joinable threads and joins them, with a handle of 0 standing for no thread. Whoever
 * holds the handle must pass it to DestroyThd to reclaim the thread.
 */
#include "CMyThread.h"

pthread_t CMyThread::CreateThd(ThreadFunc fn, void* arg, const char* file, int line,
                               const char* name)
{
    pthread_t handle = 0;
    return CreateThd(fn, arg, &handle, file, line, name);
}

pthread_t CMyThread::CreateThd(ThreadFunc fn, void* arg, pthread_t* handle, const char*, int,
                               const char*)
{
    pthread_t thread = 0;
    if (pthread_create(&thread, nullptr, fn, arg) != 0)
        thread = 0;
    // The new thread may already be running before this store, so it must not rely on the caller's
    // handle.
    if (handle)
        *handle = thread;
    return thread;
}

void CMyThread::DestroyThd(pthread_t& handle, const char*, int, const char*)
{
    if (handle == 0)
        return;
    pthread_join(handle, nullptr);
    handle = 0;
}

pthread_t CMyThread::GetCurrentThreadID()
{
    return pthread_self();
}
