/*
 * Holds the thread periods and login limits in separate atomics, so threads can read them while a
 * setter runs. A zero passed to a setter leaves that value unchanged. Set stores its values one by
 * one, so a reader may briefly see new and old ones together.
 */
#include "CPylonTiming.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<unsigned int> g_loginPassMs(100);
std::atomic<unsigned int> g_connectPassMs(1000);
std::atomic<unsigned long long> g_loginReplyLimitUs(120000000ULL);
std::atomic<unsigned int> g_headWaitMs(5000);
std::atomic<unsigned int> g_refusedLoginWaitMs(10000);
} // namespace

unsigned int CPylonTiming::LoginPassMs()
{
    return g_loginPassMs;
}

unsigned int CPylonTiming::ConnectPassMs()
{
    return g_connectPassMs;
}

unsigned long long CPylonTiming::LoginReplyLimitUs()
{
    return g_loginReplyLimitUs;
}

unsigned int CPylonTiming::HeadWaitMs()
{
    return g_headWaitMs;
}

unsigned int CPylonTiming::RefusedLoginWaitMs()
{
    return g_refusedLoginWaitMs;
}

void CPylonTiming::SetRefusedLoginWait(unsigned int ms)
{
    if (ms)
        g_refusedLoginWaitMs = ms;
}

void CPylonTiming::Set(unsigned int loginPassMs, unsigned int connectPassMs,
                       unsigned int loginReplyLimitMs, unsigned int headWaitMs)
{
    if (loginPassMs)
        g_loginPassMs = loginPassMs;
    if (connectPassMs)
        g_connectPassMs = connectPassMs;
    // Given in milliseconds but kept in microseconds, and widened before the multiplication so
    // that large values do not overflow 32 bits: 120000 becomes 120000000.
    if (loginReplyLimitMs)
        g_loginReplyLimitUs = static_cast<unsigned long long>(loginReplyLimitMs) * 1000ULL;
    if (headWaitMs)
        g_headWaitMs = headWaitMs;
}

_file_time CPylonTiming::Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // One second and 500 ns give 10000000 + 5 + 1 = 10000006; the added 1 keeps a reading at clock
    // zero from being 0.
    return static_cast<_file_time>(now.tv_sec) * 10000000ULL +
           static_cast<_file_time>(now.tv_nsec) / 100ULL + 1;
}
