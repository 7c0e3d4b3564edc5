// Every picture's latency of one live cell, kept as measured (no histogram, no cap) while a
// measurement runs. The probe stands between the cell's play port and the cell: the port calls
// the probe, the probe calls the cell's own callbacks, so the cell's counters stay as they were.
//
// Latency is the time from the frame's send (its record time, stamped by the recorder) to the
// moment its picture is drawn, or played for a cell without a window. A redraw of the picture
// drawn last is not a picture shown. The callbacks run on the play clock thread; Collect and
// Take on any thread.
#pragma once

#include "Vesko.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <sys/types.h>
#include <vector>

class CLiveCell;

class CLatencyProbe
{
public:
    explicit CLatencyProbe(CLiveCell& cell);
    CLatencyProbe(const CLatencyProbe&) = delete;
    CLatencyProbe& operator=(const CLatencyProbe&) = delete;

    // Puts the probe between the cell's port and the cell; false when the port refused.
    bool Attach();
    // Values are kept only while collecting.
    void Collect(bool on) { m_bCollect = on; }
    // The values kept so far (microseconds); the probe keeps none afterwards.
    std::vector<std::uint64_t> Take();

    // The play clock thread (it calls every probe); 0 before the first picture played.
    static pid_t ClockThread() { return s_clockThread; }

    static void OnDisplay(int port, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user);
    static void OnDraw(int port, void* context, void* user);

private:
    void Record(std::uint64_t recordTime);

    CLiveCell& m_cell;
    const bool m_bDrawn;
    // Clock thread only.
    std::uint64_t m_ullPlayedTime = 0; // record time of the picture played last
    std::uint64_t m_ullPlayed = 0;     // pictures played
    std::uint64_t m_ullShownSeq = 0;   // pictures played when the last one was drawn
    std::atomic<bool> m_bCollect{false};
    std::mutex m_lock;
    std::vector<std::uint64_t> m_values;
    static std::atomic<pid_t> s_clockThread;
};
