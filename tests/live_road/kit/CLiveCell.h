// One live cell as the client has it: a channel's live stream, the play port its frames go to and
// the window the port draws into, with counters of every step of the road.
//
// Threads: frames and end notices arrive on the SDK's threads, results of the open on its workers,
// display and draw callbacks on the play clock thread; the counters are read from any thread.
#pragma once

#include "Vesko.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class CRoadWindow;

class CLiveCell
{
public:
    // Latency histogram: 2 ms bins, the last one holds everything from 1 s on.
    static constexpr int LATENCY_BIN_US = 2000;
    static constexpr int LATENCY_BINS = 501;

    // What the counters were at one moment (for differences over a period).
    struct Counts {
        std::uint64_t received = 0; // frames the observer got
        std::uint64_t fed = 0;      // taken by VESKO_InputData
        std::uint64_t refused = 0;  // refused by a full buffer (dropped)
        std::uint64_t foreign = 0;  // frames of another channel (must stay 0)
        std::uint64_t late = 0;     // frames after the stream's end notice (must stay 0)
        std::uint64_t ends = 0;     // end notices
        std::uint64_t decoded = 0;  // decoded frames played (pictures and empty ones)
        std::uint64_t pictures = 0; // decoded pictures played
        std::uint64_t shown = 0;    // pictures drawn into the window
        // Send to screen (to the display callback for a cell without window), microseconds.
        std::uint64_t latencySum = 0;
        std::uint64_t latencyMax = 0;
        std::array<std::uint64_t, LATENCY_BINS> latency{};
    };

    // window: null for a cell whose port plays without drawing.
    CLiveCell(unsigned int channelID, unsigned char streamType,
              std::unique_ptr<CRoadWindow> window);
    ~CLiveCell();
    CLiveCell(const CLiveCell&) = delete;
    CLiveCell& operator=(const CLiveCell&) = delete;

    unsigned int ChannelID() const { return m_dwChannelID; }
    unsigned char StreamType() const { return m_byStreamType; }
    CRoadWindow* Window() const { return m_pWindow.get(); }
    unsigned int StreamID() const { return m_dwStreamID; }
    int Port() const { return m_iPort; }
    void SetStreamID(unsigned int id) { m_dwStreamID = id; }
    void SetPort(int port) { m_iPort = port; }

    // The observer's call for this stream: a frame goes to the port; an end notice (no data) is
    // counted and its reason kept.
    void OnCapture(const char* data, unsigned long length, unsigned int reason);
    unsigned int LastEndReason() const { return m_dwEndReason; }

    // Called before each run of the stream: frames after it are not late.
    void OnRun();
    std::uint64_t Runs() const { return m_ullRuns; }
    // Results of the runs.
    void OnRunResult(bool ok);
    std::uint64_t RunResults() const { return m_ullRunResults; }
    bool LastRunOk() const { return m_bLastRunOk; }

    Counts Read() const;

    // Registered with the port (user = the cell).
    static void OnDisplay(int port, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user);
    static void OnDraw(int port, void* context, void* user);

private:
    // Now in 100-ns units since 1601, the clock of the frames' record times.
    static std::uint64_t FileTimeNow();
    // Clock thread: one picture's time from its send to now.
    void RecordLatency(std::uint64_t recordTime);

    const unsigned int m_dwChannelID;
    const unsigned char m_byStreamType;
    std::unique_ptr<CRoadWindow> m_pWindow;
    std::atomic<unsigned int> m_dwStreamID{0};
    std::atomic<int> m_iPort{0};

    std::atomic<std::uint64_t> m_ullReceived{0};
    std::atomic<std::uint64_t> m_ullFed{0};
    std::atomic<std::uint64_t> m_ullRefused{0};
    std::atomic<std::uint64_t> m_ullForeign{0};
    std::atomic<std::uint64_t> m_ullLate{0};
    std::atomic<std::uint64_t> m_ullEnds{0};
    std::atomic<bool> m_bEnded{false};
    std::atomic<unsigned int> m_dwEndReason{0};
    std::atomic<std::uint64_t> m_ullRuns{0};
    std::atomic<std::uint64_t> m_ullRunResults{0};
    std::atomic<bool> m_bLastRunOk{false};

    // Clock thread only writes these.
    std::atomic<std::uint64_t> m_ullDecoded{0};
    std::atomic<std::uint64_t> m_ullPictures{0};
    std::atomic<std::uint64_t> m_ullShown{0};
    std::uint64_t m_ullPlayedTime = 0; // record time of the picture played last
    std::uint64_t m_ullShownSeq = 0;   // pictures played when the last one was drawn
    std::atomic<std::uint64_t> m_ullLatencySum{0};
    std::atomic<std::uint64_t> m_ullLatencyMax{0};
    std::array<std::atomic<std::uint64_t>, LATENCY_BINS> m_latency{};
};
