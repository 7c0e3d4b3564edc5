/*
 * Checks events, semaphores, locks and thread handles against the result codes callers depend on.
 * A wait returns 0 or the index of an event on success and 258 on time-out. Most waits use a
 * time-out of 0, which turns them into a probe of the current state; for an auto-reset event a
 * successful probe also consumes the signal.
 */
#include "CLock.h"
#include "CMyEvent.h"
#include "CMySemaphore.h"
#include "CMyThread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

void* SetAfterFlag(void* arg)
{
    auto* event = static_cast<CMyEvent*>(arg);
    event->SetEvent();
    return nullptr;
}

struct WaitCase {
    const char* name;
    signed char initial;
    signed char manual;
    int setsBeforeWaits;
    // Three waits in a row separate the two kinds of event: auto reset gives 0 only once, manual
    // reset gives it each time.
    unsigned int expected[3]; // results of three WaitEvent(0) calls
};

} // namespace

TEST(SyncPrimitives, EventWaitResults)
{
    const WaitCase cases[] = {
        {"never set times out", 0, 0, 0, {258, 258, 258}},
        {"auto reset: two sets satisfy one wait", 0, 0, 2, {0, 258, 258}},
        {"auto reset created signalled", 1, 0, 0, {0, 258, 258}},
        {"manual reset stays signalled", 0, 1, 1, {0, 0, 0}},
        {"manual reset created signalled", 1, 1, 0, {0, 0, 0}},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMyEvent event(c.initial, c.manual);
        // An event holds a state, not a count: two sets before a wait still release just one.
        for (int i = 0; i < c.setsBeforeWaits; ++i)
            EXPECT_TRUE(event.SetEvent());
        for (unsigned int expected : c.expected)
            EXPECT_EQ(expected, event.WaitEvent(0));
    }
}

TEST(SyncPrimitives, ResetEndsManualSignal)
{
    CMyEvent event(1, 1);
    EXPECT_EQ(0u, event.WaitEvent(0));
    event.ResetEvent();
    EXPECT_EQ(258u, event.WaitEvent(0));
}

TEST(SyncPrimitives, InfiniteWaitReturnsAfterSetFromOtherThread)
{
    CMyEvent event(0, 0);
    pthread_t thread = CMyThread::CreateThd(&SetAfterFlag, &event, __FILE__, __LINE__, "setter");
    ASSERT_NE(0u, thread);
    EXPECT_EQ(0u, event.WaitEvent(INFINITE));
    // The handle is passed by reference and cleared, so it cannot be used again by mistake.
    CMyThread::DestroyThd(thread, __FILE__, __LINE__, "setter");
    EXPECT_EQ(0u, thread);
}

TEST(SyncPrimitives, WaitForMultipleAnyTakesFirstSignalled)
{
    CMyEvent e0(0, 0), e1(1, 0), e2(1, 0);
    const CMyEvent* events[] = {&e0, &e1, &e2};
    // The third argument 0 asks for any one event. The scan goes in array order, so e1 at index 1
    // wins over e2, which is also set.
    EXPECT_EQ(1u, WaitForMultipleObjects(3, events, 0, 0));
    EXPECT_EQ(258u, e1.WaitEvent(0)) << "the taken auto-reset event is consumed";
    EXPECT_EQ(0u, e2.WaitEvent(0)) << "later events stay signalled";
}

TEST(SyncPrimitives, WaitForMultipleAll)
{
    {
        CMyEvent e0(1, 0), e1(1, 1), e2(1, 0);
        const CMyEvent* events[] = {&e0, &e1, &e2};
        // Each success restarts the scan and counts as an attempt against the time-out.
        EXPECT_EQ(0u, WaitForMultipleObjects(3, events, 1, 100));
        EXPECT_EQ(0u, e1.WaitEvent(0)) << "manual reset stays set";
    }
    {
        CMyEvent e0(1, 0), e1(0, 0), e2(1, 0);
        const CMyEvent* events[] = {&e0, &e1, &e2};
        // e1 never gets set, so the wait runs out. The signals of e0 and e2 are used up by then
        // and are not given back.
        EXPECT_EQ(258u, WaitForMultipleObjects(3, events, 1, 30));
        EXPECT_EQ(258u, e0.WaitEvent(0)) << "events taken by a timed-out all-wait stay reset";
        EXPECT_EQ(258u, e2.WaitEvent(0));
    }
}

TEST(SyncPrimitives, SemaphoreCounts)
{
    CMySemaphore sem(1, 5);
    EXPECT_TRUE(sem.trylock());
    EXPECT_FALSE(sem.trylock());
    EXPECT_FALSE(sem.lock(0u));
    int previous = -1;
    sem.unlock(3, &previous);
    EXPECT_EQ(0, previous);
    // The count was 3 and rises to 7, past the 5 given as maximum, so exactly seven locks succeed
    // afterwards.
    sem.unlock(4, &previous);
    EXPECT_EQ(3, previous) << "the maximum is not enforced";
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(sem.lock(0u));
    EXPECT_FALSE(sem.trylock());
}

TEST(SyncPrimitives, LockIsRecursive)
{
    CLock lock;
    lock.Lock();
    // With a non-recursive lock the thread would block on itself here. Each Lock needs its own
    // Unlock.
    lock.Lock();
    lock.Unlock();
    lock.Unlock();
}

TEST(SyncPrimitives, DestroyThdWithNullHandleReturns)
{
    pthread_t none = 0;
    CMyThread::DestroyThd(none, __FILE__, __LINE__, "none");
    EXPECT_EQ(0u, none);
}
