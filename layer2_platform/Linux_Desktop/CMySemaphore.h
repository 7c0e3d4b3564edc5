// Counting semaphore; the maximum is stored, never enforced. Timed waits run on
// CLOCK_MONOTONIC so a change of the wall clock cannot stretch or cut them.
#pragma once

#include <pthread.h>

class CMySemaphore
{
public:
    CMySemaphore(int initialCount, int maxCount);
    ~CMySemaphore();
    CMySemaphore(const CMySemaphore&) = delete;
    CMySemaphore& operator=(const CMySemaphore&) = delete;

    void lock();
    // Returns true when a unit was taken before the time-out.
    bool lock(unsigned int ms);
    bool trylock();
    void unlock();
    void unlock(int n, int* previous);

private:
    pthread_cond_t m_cond;
    pthread_mutex_t m_mutex;
    int m_lMaxCount;
    int m_lCount;
};
