/*
 * Measures how long a live frame takes to get from one stream observer to another on the same
 * thread. The first face notes the buffer pointer and time in thread-local state, and the last
 * face matches the pointer and records the gap in a histogram, from which Read derives the
 * figures. Observers to be measured must be attached between AttachFirst and AttachLast, which
 * relies on calls following that order.
 */
#include "CLatencyProbe.h"

#include "Pylon.h"

#include <chrono>

namespace {

// The frame the first face saw last on this thread, and when.
thread_local const char* t_frame = nullptr;
thread_local std::chrono::steady_clock::time_point t_seen;

} // namespace

CLatencyProbe::CLatencyProbe() : m_last(*this), m_bFirst(false), m_bLast(false)
{
    Reset();
}

// The registered observers are members, so they must be unregistered before they go.
CLatencyProbe::~CLatencyProbe()
{
    Detach();
}

void CLatencyProbe::AttachFirst()
{
    PYLON_AddLiveStreamObserver(&m_first);
    m_bFirst = true;
}

void CLatencyProbe::AttachLast()
{
    PYLON_AddLiveStreamObserver(&m_last);
    m_bLast = true;
}

void CLatencyProbe::DetachLast()
{
    if (m_bLast)
        PYLON_DelLiveStreamObserver(&m_last);
    m_bLast = false;
}

void CLatencyProbe::Detach()
{
    DetachLast();
    if (m_bFirst)
        PYLON_DelLiveStreamObserver(&m_first);
    m_bFirst = false;
}

void CLatencyProbe::Reset()
{
    for (auto& bin : m_bins)
        bin = 0;
    m_sumNs = 0;
    m_maxNs = 0;
}

void CLatencyProbe::CFirst::StreamCapture(unsigned int, const char* data, unsigned long,
                                          unsigned int)
{
    t_frame = data;
    t_seen = std::chrono::steady_clock::now();
}

void CLatencyProbe::CLast::StreamCapture(unsigned int, const char* data, unsigned long,
                                         unsigned int)
{
    if (!data || data != t_frame)
        return;
    // Cleared so that a frame counts once per sighting by the first face.
    t_frame = nullptr;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - t_seen)
                        .count();
    m_probe.Record(static_cast<std::uint64_t>(ns));
}

void CLatencyProbe::Record(std::uint64_t ns)
{
    const std::uint64_t us = ns / 1000;
    // One bin per microsecond: 1,234 ns goes to bin 1, and the last bin also takes everything
    // longer.
    ++m_bins[us < BINS ? us : BINS - 1];
    m_sumNs += ns;
    std::uint64_t seen = m_maxNs.load();
    // A failed exchange reloads seen, so the loop ends once a maximum at least as large is stored.
    while (ns > seen && !m_maxNs.compare_exchange_weak(seen, ns)) {
    }
}

CLatencyProbe::Figures CLatencyProbe::Read() const
{
    Figures f;
    for (const auto& bin : m_bins)
        f.frames += bin;
    if (!f.frames)
        return f;
    f.meanUs = static_cast<double>(m_sumNs) / 1000.0 / static_cast<double>(f.frames);
    f.maxUs = static_cast<double>(m_maxNs) / 1000.0;
    // 99 percent rounded up: 150 frames give 149, and a single frame gives 1.
    const std::uint64_t target = (f.frames * 99 + 99) / 100;
    std::uint64_t count = 0;
    for (int i = 0; i < BINS; ++i) {
        count += m_bins[i];
        if (count >= target) {
            // Upper edge of the bin, in microseconds.
            f.p99Us = i + 1;
            break;
        }
    }
    return f;
}
