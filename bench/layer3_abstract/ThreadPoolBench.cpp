// Worker pool shutdown: creates a pool of 2 workers, runs one short job on it and destroys it,
// many times, and prints the time of one create-run-destroy cycle. Reference: starting two
// threads, handing one the same job and joining both, the least any pool must do.
// Usage: threadpool_bench [cycles]
#include "CThreadPool.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<int> g_jobs{0};

void* Job(void*)
{
    ++g_jobs;
    return nullptr;
}

template <typename Cycle>
double MicrosecondsPerCycle(int cycles, Cycle cycle)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < cycles; ++i)
        cycle();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / cycles;
}

} // namespace

int main(int argc, char** argv)
{
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 200;
    if (cycles <= 0) {
        std::fprintf(stderr, "usage: threadpool_bench [cycles]\n");
        return 2;
    }
    const double pool = MicrosecondsPerCycle(cycles, [] {
        CThreadPool workers(2, 2, true);
        const int before = g_jobs;
        workers.Run(&Job, nullptr);
        while (g_jobs == before)
            std::this_thread::yield();
        workers.Destroy();
    });
    const double bare = MicrosecondsPerCycle(cycles, [] {
        std::thread idle([] {});
        std::thread busy([] { Job(nullptr); });
        idle.join();
        busy.join();
    });
    std::printf("pool create, run, destroy: %10.1f us per cycle (%d cycles)\n", pool, cycles);
    std::printf("reference, two bare threads: %8.1f us per cycle\n", bare);
    return 0;
}
