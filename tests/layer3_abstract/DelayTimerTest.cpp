/*
 * Exercises the countdown and the timing mode of one timer type. The caller supplies the time on
 * every call, so the tests wait for nothing and the results are exact. Each step returns a status
 * and hands its figure back through a reference argument.
 */
#include "CDelayTimer.h"

#include <gtest/gtest.h>

TEST(DelayTimer, CountdownTable)
{
    struct Step {
        unsigned long long elapsed;
        unsigned long long remaining;
        unsigned int state;
    };
    CDelayTimer timer;
    ASSERT_TRUE(timer.StartDelay(1000));
    // Each 400 is taken off what is left: 1000, 600, 200, then 0 instead of an underflow. A
    // further call stays in the end state.
    const Step steps[] = {{400, 600, TIMER_RUNNING},
                          {400, 200, TIMER_RUNNING},
                          {400, 0, TIMER_TIMER_END},
                          {400, 0, TIMER_TIMER_END}};
    for (const Step& s : steps) {
        // A value no step here yields, so a call that fails to write its result is noticed.
        unsigned long long remaining = 12345;
        EXPECT_EQ(s.state, timer.Delaykeeper(s.elapsed, remaining));
        EXPECT_EQ(s.remaining, remaining);
    }
    EXPECT_TRUE(timer.StartDelay(10)) << "a finished countdown may be restarted";
    unsigned long long remaining = 0;
    EXPECT_EQ(unsigned(TIMER_RUNNING), timer.Delaykeeper(3, remaining));
    EXPECT_EQ(7u, remaining);
    timer.StopDelay();
    EXPECT_EQ(unsigned(TIMER_NO_ACTION), timer.Delaykeeper(3, remaining));
    EXPECT_EQ(0u, remaining);
}

TEST(DelayTimer, EndlessCountdownNeverEnds)
{
    CDelayTimer timer;
    timer.StartDelay(DELAY_ENDLESS);
    for (int i = 0; i < 3; ++i) {
        unsigned long long remaining = 0;
        // Even a step close to the largest 64-bit value must leave the endless value unreduced.
        EXPECT_EQ(unsigned(TIMER_RUNNING), timer.Delaykeeper(~0ULL - 1, remaining));
        EXPECT_EQ(DELAY_ENDLESS, remaining);
    }
}

TEST(DelayTimer, ClockModeReportsMicroseconds)
{
    CDelayTimer timer;
    timer.StartTiming(0);
    const _file_time t0 = 130000000000000000ULL;
    unsigned long long us = 99;
    EXPECT_EQ(unsigned(TIMER_RUNNING), timer.Timekeeper(t0, us));
    EXPECT_EQ(0u, us);
    // The clock counts in units of 100 ns, so 5000000 units are 500000 microseconds.
    EXPECT_EQ(unsigned(TIMER_RUNNING), timer.Timekeeper(t0 + 5000000, us));
    EXPECT_EQ(500000u, us);
    us = 99;
    EXPECT_EQ(unsigned(TIMER_RUNNING), timer.Timekeeper(t0 - 10, us)) << "a time before t0";
    EXPECT_EQ(0u, us);
    EXPECT_EQ(unsigned(TIMER_RUNNING), timer.GetCurStatus());
}

TEST(DelayTimer, StopwatchAndStop)
{
    CDelayTimer timer;
    unsigned long long total = 77;
    EXPECT_EQ(unsigned(TIMER_NO_ACTION), timer.Timekeeper(5ULL, total));
    EXPECT_EQ(77u, total) << "not running: the total is left untouched";
    // Mode 1 sums the amounts passed in, 5 + 7 = 12, where mode 0 subtracts a start time.
    timer.StartTiming(1);
    timer.Timekeeper(5ULL, total);
    timer.Timekeeper(7ULL, total);
    EXPECT_EQ(12u, total);
    EXPECT_EQ(unsigned(TIMER_RUNNING), timer.StopTiming());
    EXPECT_EQ(unsigned(TIMER_NO_ACTION), timer.GetCurStatus());
    EXPECT_TRUE(timer.StartTiming(1));
    timer.Timekeeper(1ULL, total);
    EXPECT_EQ(1u, total) << "a restart clears the total";
}
