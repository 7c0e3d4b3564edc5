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

} // namespace
