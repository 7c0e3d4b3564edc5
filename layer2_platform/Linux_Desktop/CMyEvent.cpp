/*
 * Implements signalled and unsignalled events on a semaphore whose count is held at 0 or 1.
 * Setting and resetting are serialised by m_eventLock, while waiters block on the semaphore itself
 * and pass through that lock before returning. A manual-reset event is signalled again by the
 * waiter that took its unit, so other waiters get through too.
 */
#include "CMyEvent.h"

#include <vector>

CMyEvent::CMyEvent(signed char initialState, signed char manualReset)
    : m_bManualReset(manualReset), m_semaphore(initialState ? 1 : 0, 0x7FFFFFFF)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_eventLock, &attr);
    pthread_mutexattr_destroy(&attr);
}

CMyEvent::~CMyEvent()
{
    pthread_mutex_destroy(&m_eventLock);
}

bool CMyEvent::SetEvent()
{
    pthread_mutex_lock(&m_eventLock);
    // Taking a unit that may already be there keeps the count at 1 however often the event is set:
    // from 1 it goes to 0 and back to 1, from 0 straight to 1.
    m_semaphore.trylock();
    m_semaphore.unlock();
    pthread_mutex_unlock(&m_eventLock);
    return true;
}

bool CMyEvent::ResetEvent()
{
    pthread_mutex_lock(&m_eventLock);
    m_semaphore.trylock();
    pthread_mutex_unlock(&m_eventLock);
    return true;
}

// Returns only after a SetEvent or ResetEvent in progress has finished.
void CMyEvent::SyncWithSetter() const
{
    // The semaphore can wake a waiter while the setter still holds m_eventLock, so the waiter
    // queues here until the setter has let go.
    pthread_mutex_lock(&m_eventLock);
    pthread_mutex_unlock(&m_eventLock);
}

unsigned int CMyEvent::WaitEvent(unsigned int ms)
{
    bool taken;
    if (ms == INFINITE) {
        m_semaphore.lock();
        taken = true;
    } else {
        taken = m_semaphore.lock(ms);
    }
    if (!taken) {
        SyncWithSetter();
        return WAIT_TIMEOUT;
    }
    if (m_bManualReset)
        SetEvent();
    SyncWithSetter();
    return WAIT_OBJECT_0;
}

unsigned int WaitForMultipleObjects(unsigned int count, const CMyEvent** events,
                                    signed char waitAll, unsigned int timeoutMs)
{
    // Remembers which events this call has consumed, so that later passes count them without
    // waiting on them again.
    std::vector<char> taken(count, 0);
    unsigned int elapsed = 0;
    for (;;) {
        unsigned int takenCount = 0;
        long takenIndex = -1;
        for (unsigned int j = 0; j < count; ++j) {
            if (taken[j]) {
                ++takenCount;
                continue;
            }
            // Each attempt is charged its full 10 ms, even if it succeeds at once. With two
            // unsignalled events and a time-out of 25, the count is 20 after one pass and 40 after
            // the second, which ends the wait.
            elapsed += 10;
            CMyEvent* event = const_cast<CMyEvent*>(events[j]);
            if (!event->m_semaphore.lock(10u)) {
                event->SyncWithSetter();
                continue;
            }
            if (event->m_bManualReset)
                event->SetEvent();
            event->SyncWithSetter();
            taken[j] = 1;
            ++takenCount;
            takenIndex = j;
            break;
        }
        if (waitAll) {
            if (takenCount == count)
                return WAIT_OBJECT_0;
        } else if (takenIndex >= 0) {
            return static_cast<unsigned int>(takenIndex);
        }
        // The test follows a full pass, so even a time-out of 0 tries the events. INFINITE is the
        // largest unsigned value and can't be exceeded.
        if (elapsed > timeoutMs)
            return WAIT_TIMEOUT;
    }
}
