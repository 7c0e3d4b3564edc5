// What the GUI thread was doing while it stalled. The GUI thread beats (Beat) from a short timer;
// a watchdog thread of its own notices a beat late by more than the threshold and, for as long
// as the stall lasts, interrupts the GUI thread with a signal whose handler takes its stack.
// Samples are raw addresses; Report names them (addr2line) after the run, off the hot path.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

class CStallSampler
{
public:
    using Clock = std::chrono::steady_clock;

    // Construct on the thread to watch. A stall is a beat later than thresholdMs; while it
    // lasts, the stack is taken every sampleMs.
    CStallSampler(int thresholdMs, int sampleMs);
    ~CStallSampler();
    CStallSampler(const CStallSampler&) = delete;
    CStallSampler& operator=(const CStallSampler&) = delete;

    void Start(Clock::time_point origin);
    void Stop();
    // From the watched thread, at least every few tens of milliseconds.
    void Beat() { m_LastBeat.store(Clock::now().time_since_epoch().count()); }

    struct Stall {
        double atS = 0;       // after the origin
        double lengthS = 0;
        std::vector<std::vector<void*>> samples; // innermost frame first
    };
    std::vector<Stall> Stalls();
    // Each stall of at least minMs: its time, length and the stacks taken, the same stack
    // printed once with its count.
    void Report(std::FILE* out, double minMs);

private:
    void Watch();
    bool TakeStack(std::vector<void*>& stack);
    static void OnSignal(int);

    const int m_nThresholdMs;
    const int m_nSampleMs;
    pthread_t m_Watched;
    Clock::time_point m_Origin;
    std::atomic<long long> m_LastBeat{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_Watchdog;
    std::mutex m_Lock;
    std::vector<Stall> m_Stalls;
};
