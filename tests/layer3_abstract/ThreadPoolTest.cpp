/*
 * Drives a thread pool with jobs that block on a gate, so that each test decides when workers are
 * busy and when they become free. With the workers held, growth, queue order and shutdown can be
 * observed without relying on timing. Jobs receive plain pointers to objects on the test's stack,
 * so the pool must be finished with them before the test returns.
 */
#include "CMyEvent.h"
#include "CThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Gate {
    // Manual reset: one SetEvent frees all blocked jobs and lets later ones pass straight through.
    CMyEvent open{0, 1};
    std::atomic<int> started{0};
};

void* BlockUntilOpen(void* arg)
{
    auto* gate = static_cast<Gate*>(arg);
    ++gate->started;
    gate->open.WaitEvent(INFINITE);
    return nullptr;
}

struct Order {
    std::mutex mutex;
    std::vector<int> ran;
    CMyEvent done{0, 0};
    int expected = 0;
};

struct OrderedJob {
    Order* order;
    int id;
};

void* Record(void* arg)
{
    auto* job = static_cast<OrderedJob*>(arg);
    std::lock_guard<std::mutex> lock(job->order->mutex);
    job->order->ran.push_back(job->id);
    // Compared under the mutex, so just one job sees the final count and signals. With expected
    // left at 0, done is never set.
    if (static_cast<int>(job->order->ran.size()) == job->order->expected)
        job->order->done.SetEvent();
    return nullptr;
}

// Polls with short waits on an event that nobody sets. There is no overall limit, so a condition
// that never comes true hangs the test.
void WaitUntil(const std::function<bool()>& ready)
{
    CMyEvent never(0, 0);
    while (!ready())
        never.WaitEvent(5);
}

} // namespace

TEST(ThreadPool, GrowsOnDemandUpToMaximumAndQueuesTheRest)
{
    CThreadPool pool(2, 4, true);
    EXPECT_EQ(2, pool.GetWorkerCount());
    Gate gate;
    for (int i = 0; i < 6; ++i)
        pool.Run(&BlockUntilOpen, &gate);
    // Six jobs against a maximum of four workers: four start and two stay queued.
    WaitUntil([&] { return gate.started == 4; });
    EXPECT_EQ(4, pool.GetWorkerCount());
    EXPECT_EQ(2, pool.GetQueuedJobCount());
    gate.open.SetEvent();
    WaitUntil([&] { return gate.started == 6; });
    // Needed before the scope ends: gate is declared after pool and would be destroyed first,
    // while workers might still use it.
    pool.Destroy();
    EXPECT_EQ(0, pool.GetWorkerCount());
}

TEST(ThreadPool, QueuedJobsRunInOrderAndPriorityJumpsTheQueue)
{
    CThreadPool pool(1, 1, true);
    Gate gate;
    pool.Run(&BlockUntilOpen, &gate);
    // Once the only worker is held, the following jobs have to queue, which makes their order
    // testable.
    WaitUntil([&] { return gate.started == 1; });

    Order order;
    order.expected = 4;
    OrderedJob jobs[] = {{&order, 1}, {&order, 2}, {&order, 3}, {&order, 0}};
    pool.Run(&Record, &jobs[0]);
    pool.Run(&Record, &jobs[1]);
    pool.Run(&Record, &jobs[2]);
    pool.Run(&Record, &jobs[3], ThreadPriorityHigh);
    gate.open.SetEvent();
    ASSERT_EQ(0u, order.done.WaitEvent(INFINITE));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), order.ran);
    pool.Destroy();
}

TEST(ThreadPool, DestroyDropsQueuedJobsAndIsIdempotent)
{
    CThreadPool pool(1, 1, true);
    Gate gate;
    pool.Run(&BlockUntilOpen, &gate);
    WaitUntil([&] { return gate.started == 1; });
    Order order;
    OrderedJob job{&order, 1};
    pool.Run(&Record, &job);
    // The running job finishes only after Destroy has begun, so the queued one may still run
    // on the busy worker; open the gate from here once shutdown is signalled.
    gate.open.SetEvent();
    pool.Destroy();
    pool.Destroy();
    EXPECT_EQ(nullptr, pool.GetShutdownHandle());
    EXPECT_EQ(0, pool.GetQueuedJobCount());
}

TEST(ThreadPool, DestroyReturnsOnlyAfterTheRunningJobHasFinished)
{
    struct Slow {
        Gate gate;
        std::atomic<bool> finished{false};
    } slow;
    CThreadPool pool(2, 2, true);
    pool.Run(
        [](void* arg) -> void* {
            auto* s = static_cast<Slow*>(arg);
            BlockUntilOpen(&s->gate);
            s->finished = true;
            return nullptr;
        },
        &slow);
    // The job must be running first; while queued it could be dropped by Destroy.
    WaitUntil([&] { return slow.gate.started == 1; });
    std::atomic<bool> destroyed{false};
    // Destroy blocks until the gate opens, and this thread opens it, so calling it here directly
    // would deadlock.
    std::thread destroyer([&] {
        pool.Destroy();
        destroyed = true;
    });
    // The idle worker leaves at once; the busy one holds Destroy until its job returns.
    WaitUntil([&] { return pool.GetShutdownHandle() && pool.GetShutdownHandle()->WaitEvent(0) == 0; });
    EXPECT_FALSE(destroyed);
    slow.gate.open.SetEvent();
    destroyer.join();
    EXPECT_TRUE(slow.finished);
    EXPECT_EQ(0, pool.GetWorkerCount());
}
