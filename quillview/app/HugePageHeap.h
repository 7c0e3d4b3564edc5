// The main heap on transparent huge pages. Start-up fills tens of megabytes of fresh heap (the
// configuration, the pages of every view); on 4 KiB pages each page is a fault of its own, and
// in a virtual machine those faults took about a third of the start-up's processor time.
#pragma once

#include <cstddef>

class HugePageHeap
{
public:
    // Has the heap grow by `bytes` at once and keep that much spare after a free, and asks the
    // kernel for huge pages over the grown range (where its setting is "madvise" or "always").
    // Call first thing in main, on the main thread, before the heap fills. False when the heap
    // did not grow or the kernel refused the advice; the program runs the same either way.
    static bool Reserve(std::size_t bytes);
};
