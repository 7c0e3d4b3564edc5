// Where idle worker threads wait for work. A wake-up goes to the thread that went idle last:
// its caches and its allocator arena still hold what its last work left, so a new stream's
// decoder reuses memory written before instead of faulting fresh pages in (which took most of
// a stream's time to its first picture), and the threads that stay idle stay cold.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

class CIdleThreadStack
{
public:
    CIdleThreadStack() = default;
    CIdleThreadStack(const CIdleThreadStack&) = delete;
    CIdleThreadStack& operator=(const CIdleThreadStack&) = delete;

    // The wake-ups so far: read before looking for work, then given to Wait, so that a wake-up
    // in between is not lost.
    unsigned long long Seen();
    // Waits until a wake-up after `seen` reaches this thread, Stop, or, with timeoutMs 0 or
    // above, the timeout.
    void Wait(unsigned long long seen, int timeoutMs);
    // Wakes the thread that went idle last; with none waiting, the next Wait of a thread that
    // saw the count before returns at once.
    void WakeOne();
    // Wakes every waiting thread; Wait returns at once until Start.
    void Stop();
    void Start();
    // Threads waiting now.
    int Idle();

private:
    struct Waiter {
        std::condition_variable cond;
        bool woken = false;
    };

    std::mutex m_lock;
    std::vector<Waiter*> m_idle; // the thread idle longest first
    unsigned long long m_ullWakeups = 0;
    bool m_bStopped = false;
};
