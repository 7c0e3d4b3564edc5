/*
 * Checks the return values of an atomic counter and that increments from several threads are not
 * lost.
 */
#include "Interlocked.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Interlocked, Operations)
{
    Interlocked value;
    EXPECT_EQ(0, int(value));
    EXPECT_EQ(1, value.Increment());
    EXPECT_EQ(0, value.Decrement());
    EXPECT_EQ(-1, value.Decrement());
    value.SetValue(2);
    // SetValue and ExchangeAdd return the value before the change, while Increment and Decrement
    // return the new one.
    EXPECT_EQ(2, value.SetValue(5));
    EXPECT_EQ(5, value.ExchangeAdd(-3));
    EXPECT_EQ(2, int(value));
}

TEST(Interlocked, ConcurrentIncrements)
{
    Interlocked value;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100000; ++i)
                value.Increment();
        });
    for (auto& t : threads)
        t.join();
    // 8 threads times 100000 increments; a lost update would leave less.
    EXPECT_EQ(800000, int(value));
}
