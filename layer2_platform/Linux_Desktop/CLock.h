// Recursive mutex: the owning thread may lock again; each Lock needs its Unlock.
#pragma once

#include <pthread.h>

class CLock
{
public:
    CLock();
    ~CLock();
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    void Lock();
    void Unlock();

private:
    pthread_mutex_t m_mutex;
};
