#include "CIdleThreadStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Polls until `idle` threads wait on the stack; false when that does not come about within a
// minute (the bound is only against hanging).
bool WaitForIdle(CIdleThreadStack& stack, int idle)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (stack.Idle() != idle) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A thread that waits on the stack once, without a timeout.
struct Sleeper {
    explicit Sleeper(CIdleThreadStack& stack)
        : thread([this, &stack] {
              stack.Wait(stack.Seen(), -1);
              done = true;
          })
    {
    }
    ~Sleeper()
    {
        if (thread.joinable())
            thread.join();
    }
    std::atomic<bool> done{false};
    std::thread thread;
};

} // namespace

// The thread idle last is woken first, one thread per wake-up.
TEST(IdleThreadStack, WakeUpsGoToTheThreadIdleLast)
{
    CIdleThreadStack stack;
    Sleeper first(stack);
    ASSERT_TRUE(WaitForIdle(stack, 1));
    Sleeper second(stack);
    ASSERT_TRUE(WaitForIdle(stack, 2));

    stack.WakeOne();
    second.thread.join();
    EXPECT_FALSE(first.done);
    EXPECT_EQ(stack.Idle(), 1);

    stack.WakeOne();
    first.thread.join();
    EXPECT_EQ(stack.Idle(), 0);
}

// A wake-up with nobody waiting reaches the next thread that saw the count before it, and a
// waiter that timed out leaves the stack (a later wake-up must not reach it).
TEST(IdleThreadStack, NoWakeUpIsLostAndTimedOutWaitersLeave)
{
    CIdleThreadStack stack;
    const unsigned long long seen = stack.Seen();
    stack.WakeOne();
    stack.Wait(seen, -1); // returns at once
    EXPECT_EQ(stack.Idle(), 0);

    stack.Wait(stack.Seen(), 1);
    EXPECT_EQ(stack.Idle(), 0);
    stack.WakeOne();

    Sleeper sleeper(stack);
    ASSERT_TRUE(WaitForIdle(stack, 1));
    stack.WakeOne();
    sleeper.thread.join();
    EXPECT_TRUE(sleeper.done);
}

// Stop wakes every waiter and lets later waits return at once until Start.
TEST(IdleThreadStack, StopWakesEveryWaiterUntilStart)
{
    CIdleThreadStack stack;
    {
        Sleeper a(stack), b(stack), c(stack);
        ASSERT_TRUE(WaitForIdle(stack, 3));
        stack.Stop();
    }
    EXPECT_EQ(stack.Idle(), 0);
    stack.Wait(stack.Seen(), -1); // returns at once

    stack.Start();
    Sleeper sleeper(stack);
    ASSERT_TRUE(WaitForIdle(stack, 1));
    EXPECT_FALSE(sleeper.done);
    stack.WakeOne();
    sleeper.thread.join();
}
