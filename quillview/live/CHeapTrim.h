// Gives the heap's free pages back to the system once players have closed or a live stream was
// lost. A player's decoder and picture buffers are freed by many threads into many allocator
// arenas, which otherwise keep them: resident memory would stay at the most windows ever open.
// The trim runs on a pool thread, at most one queued at a time, so closing a grid of windows
// costs the caller nothing.
#pragma once

class CHeapTrim
{
public:
    // Any thread.
    static void Request();
    // Trims queued or running; for waiting in a test or a bench.
    static bool Busy();
};
