/*
 * Implements a counting semaphore with a mutex, a condition variable and a count. Takers wait
 * until the count is positive and lower it by one, and unlock raises it and signals the condition.
 * Every access to the count after construction happens under the mutex.
 */
#include "CMySemaphore.h"

#include "QvAssert.h"

#include <ctime>

CMySemaphore::CMySemaphore(int initialCount, int lMaxCount)
    : m_lMaxCount(lMaxCount), m_lCount(initialCount)
{
    QV_ASSERT(lMaxCount > 0);
    pthread_condattr_t cattr;
    pthread_condattr_init(&cattr);
    // The condition must use the same clock as the deadline computed in the timed lock, or its
    // absolute time would be measured against the wrong origin.
    pthread_condattr_setclock(&cattr, CLOCK_MONOTONIC);
    pthread_cond_init(&m_cond, &cattr);
    pthread_condattr_destroy(&cattr);

    pthread_mutexattr_t mattr;
    pthread_mutexattr_init(&mattr);
    pthread_mutexattr_settype(&mattr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &mattr);
    pthread_mutexattr_destroy(&mattr);
}

CMySemaphore::~CMySemaphore()
{
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
}

void CMySemaphore::lock()
{
    pthread_mutex_lock(&m_mutex);
    // The loop tests the count again after each wake-up, because a wake-up may be spurious or
    // another thread may have taken the unit first.
    while (m_lCount <= 0)
        pthread_cond_wait(&m_cond, &m_mutex);
    --m_lCount;
    pthread_mutex_unlock(&m_mutex);
}

bool CMySemaphore::lock(unsigned int ms)
{
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // The deadline is absolute, so repeated wake-ups don't lengthen the wait. For 2500 ms, 2 s and
    // 500000000 ns are added; if the clock stood at 700000000 ns, the sum of 1200000000 carries
    // one second and leaves 200000000.
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }

    bool taken = false;
    pthread_mutex_lock(&m_mutex);
    for (;;) {
        if (m_lCount > 0) {
            --m_lCount;
            taken = true;
            break;
        }
        if (pthread_cond_timedwait(&m_cond, &m_mutex, &deadline) != 0) {
            // Timed out; a unit released in the same instant still counts.
            if (m_lCount > 0) {
                --m_lCount;
                taken = true;
            }
            break;
        }
    }
    pthread_mutex_unlock(&m_mutex);
    return taken;
}

bool CMySemaphore::trylock()
{
    bool taken = false;
    pthread_mutex_lock(&m_mutex);
    if (m_lCount > 0) {
        --m_lCount;
        taken = true;
    }
    pthread_mutex_unlock(&m_mutex);
    return taken;
}

void CMySemaphore::unlock()
{
    unlock(1, nullptr);
}

void CMySemaphore::unlock(int n, int* previous)
{
    pthread_mutex_lock(&m_mutex);
    if (previous)
        *previous = m_lCount;
    m_lCount += n;
    pthread_cond_signal(&m_cond);
    pthread_mutex_unlock(&m_mutex);
}
