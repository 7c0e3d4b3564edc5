// Event with the set/reset/wait semantics of a desktop event object, over a semaphore whose
// count (0 or 1) is the signalled state.
#pragma once

#include "CMySemaphore.h"

#include <pthread.h>

enum {
    WAIT_OBJECT_0 = 0,
    WAIT_TIMEOUT = 258,
};
static const unsigned int INFINITE = 0xFFFFFFFFu;

class CMyEvent
{
public:
    CMyEvent(signed char initialState, signed char manualReset);
    ~CMyEvent();
    CMyEvent(const CMyEvent&) = delete;
    CMyEvent& operator=(const CMyEvent&) = delete;

    bool SetEvent();
    bool ResetEvent();
    // 0 when signalled, 258 on time-out; INFINITE waits without limit.
    unsigned int WaitEvent(unsigned int ms);

private:
    friend unsigned int WaitForMultipleObjects(unsigned int, const CMyEvent**, signed char,
                                               unsigned int);
    void SyncWithSetter() const;

    signed char m_bManualReset;
    mutable pthread_mutex_t m_eventLock;
    mutable CMySemaphore m_semaphore;
};

// Polls the events in 10 ms attempts. All mode: 0 when every event was taken. Any mode: the
// index of the first event taken in a pass. 258 once the counted attempts exceed the time-out.
unsigned int WaitForMultipleObjects(unsigned int count, const CMyEvent** events,
                                    signed char waitAll, unsigned int timeoutMs);
