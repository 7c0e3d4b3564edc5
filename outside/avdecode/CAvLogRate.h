// How many of libavcodec's messages go out: at most LINES_PER_SECOND in each second; the ones
// held back are counted and the count goes out with the next line. A damaged stream makes the
// decoder complain once per slice (tens of thousands of lines a minute), which would bury the
// log and cost the decode threads their time.
//
// Threads: Admit may be called from any thread (decode threads log at the same time).
#pragma once

#include <mutex>

class CAvLogRate
{
public:
    static const int LINES_PER_SECOND = 10;

    CAvLogRate();

    // nowMs: a monotonic clock in milliseconds. True when a line may go out now; heldBack is
    // then the number of lines held back since the last one that went out.
    bool Admit(long long nowMs, unsigned long& heldBack);

private:
    std::mutex m_lock;
    long long m_llWindowStart;
    int m_iInWindow;
    unsigned long m_ulHeldBack;
};
