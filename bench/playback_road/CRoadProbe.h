// Timing of the two roads a frame takes inside the client, measured on the SDK's thread that
// delivers it: the probe is the first observer of the SDK's live or playback frames and notes
// when a frame arrived; the frame's player reports when the frame reached it (its relay time),
// and a second playback probe after the playback stream controller reports when the
// controller's whole delivery, media port input included, was done. Pictures shown come
// from the players' decoded-frame observers, by stream id.
#pragma once

#include "CStreamCaptureObserver.h"
#include "Observer.h"
#include "live/CDecodeFrameData.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class CRoadProbe : public CStreamCaptureObserver
{
public:
    typedef std::chrono::steady_clock Clock;

    // Kinds of sample.
    enum Kind { LIVE_RELAY, PLAYBACK_RELAY, PLAYBACK_DONE, KINDS };

    // first: the probe that starts the clock (else it reads it as the delivery's end).
    explicit CRoadProbe(bool first) : m_bFirst(first) {}

    void StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                       unsigned int reason) override;

    // A player got its own frame (SDK thread, inside the delivery the probe timed).
    static void Reached(Kind kind);
    static void Collect(bool on) { s_bCollect = on; }
    // The values (microseconds) of a kind since the last Take, sorted.
    static std::vector<std::uint64_t> Take(Kind kind);
    static std::uint64_t Received(Kind kind) { return s_received[kind]; }

private:
    static void Record(Kind kind, std::uint64_t micros);

    const bool m_bFirst;
    static std::atomic<bool> s_bCollect;
    static std::atomic<std::uint64_t> s_received[KINDS];
    static std::mutex s_lock;
    static std::vector<std::uint64_t> s_values[KINDS];
};

// Pictures shown (played by the display callback), by stream id, and the time of each stream's
// first picture.
class CPictureCounter : public CSyncObserver<CDecodeFrameData*>
{
public:
    ~CPictureCounter() override { DetachFromAll(); }
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*) override;
    std::uint64_t Total() const { return m_total; }
    // False while the stream has shown nothing.
    bool FirstPicture(unsigned int stream, CRoadProbe::Clock::time_point& at);

private:
    std::atomic<std::uint64_t> m_total{0};
    std::mutex m_lock;
    std::map<unsigned int, CRoadProbe::Clock::time_point> m_first;
};
