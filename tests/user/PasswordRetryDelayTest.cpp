// The wait after repeated wrong passwords: free attempts, then a doubling wait up to a
// ceiling, measured on an injected clock; a right password starts the count again.
#include "user/CPasswordRetryDelay.h"

#include <gtest/gtest.h>

namespace
{

TEST(PasswordRetryDelayTest, WaitDoublesAfterTheFreeAttemptsUpToTheCeiling)
{
    const struct
    {
        int failures;
        qint64 delay;
    } cases[] = {{0, 0},    {1, 0},     {2, 0},     {3, 1000},   {4, 2000},    {5, 4000},
                 {6, 8000}, {7, 16000}, {8, 30000}, {20, 30000}, {1000, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        EXPECT_EQ(CPasswordRetryDelay::DelayAfter(c.failures), c.delay);
    }
}

TEST(PasswordRetryDelayTest, AttemptWaitsOnTheClockAndSuccessStartsAgain)
{
    qint64 now = 5000;
    CPasswordRetryDelay delay([&now] { return now; });
    delay.Failed();
    delay.Failed();
    EXPECT_EQ(delay.RemainingMs(), 0);
    delay.Failed();
    EXPECT_EQ(delay.RemainingMs(), 1000);
    EXPECT_EQ(delay.RemainingSeconds(), 1);
    now += 999;
    EXPECT_EQ(delay.RemainingMs(), 1);
    EXPECT_EQ(delay.RemainingSeconds(), 1);
    now += 1;
    EXPECT_EQ(delay.RemainingMs(), 0);
    delay.Failed();
    EXPECT_EQ(delay.RemainingMs(), 2000);
    EXPECT_EQ(delay.FailureCount(), 4);

    delay.Succeeded();
    EXPECT_EQ(delay.RemainingMs(), 0);
    EXPECT_EQ(delay.FailureCount(), 0);
    delay.Failed();
    EXPECT_EQ(delay.RemainingMs(), 0);
}

TEST(PasswordRetryDelayTest, AnotherClockKeepsTheWaitOfTheCurrentStep)
{
    qint64 now = 100000;
    CPasswordRetryDelay delay([&now] { return now; });
    for (int i = 0; i < 3; ++i)
        delay.Failed();
    ASSERT_EQ(delay.RemainingMs(), 1000);
    // Times of two clocks are never compared: the wait starts again on the new one.
    qint64 other = 7;
    delay.SetClock([&other] { return other; });
    EXPECT_EQ(delay.RemainingMs(), 1000);
}

// A kept state taken up at the next start: never a wait longer than the count earns, never a
// count outside what Failed can reach; taking it up is not itself a change to keep.
TEST(PasswordRetryDelayTest, RestoredStateIsHeldToWhatTheCountEarns)
{
    const struct
    {
        int failures;
        qint64 remaining;
        int count;
        qint64 wait;
    } cases[] = {{3, 500, 3, 500},        {3, 5000, 3, 1000},     {2, 800, 2, 0},
                 {0, 9000, 0, 0},          {-2, 100, 0, 0},        {8, -5, 8, 0},
                 {5000, 99999, 1000, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        qint64 now = 42;
        int changes = 0;
        CPasswordRetryDelay delay([&now] { return now; });
        delay.SetChangeHandler([&changes] { ++changes; });
        delay.Restore(c.failures, c.remaining);
        EXPECT_EQ(delay.FailureCount(), c.count);
        EXPECT_EQ(delay.RemainingMs(), c.wait);
        EXPECT_EQ(changes, 0);
        delay.Failed();
        EXPECT_EQ(changes, 1);
    }
}

} // namespace
