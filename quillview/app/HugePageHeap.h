// The main heap on transparent huge pages. Start-up fills some hundred megabytes of fresh heap
// (the configuration, the pages of every view); on 4 KiB pages each of them is a page fault of
// its own, which in a virtual machine costs about as much as the work that touches it.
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
