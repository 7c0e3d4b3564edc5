/*
 * Measures the time from a frame's delivery to later points of that delivery. The first probe puts
 * the arrival in a thread-local; Reached and the closing probe subtract it from the present time,
 * so they must run after it on the same thread. Values are kept only while collecting is on, but
 * the counts of Reached go on regardless.
 */
#include "CRoadProbe.h"

#include <algorithm>

namespace {
thread_local CRoadProbe::Clock::time_point t_arrived;
} // namespace

std::atomic<bool> CRoadProbe::s_bCollect{false};
std::atomic<std::uint64_t> CRoadProbe::s_received[CRoadProbe::KINDS];
std::mutex CRoadProbe::s_lock;
std::vector<std::uint64_t> CRoadProbe::s_values[CRoadProbe::KINDS];

void CRoadProbe::StreamCapture(unsigned int, const char* data, unsigned long, unsigned int)
{
    if (!data)
        return;
    if (m_bFirst) {
        t_arrived = Clock::now();
        return;
    }
    const auto held = Clock::now() - t_arrived;
    Record(PLAYBACK_DONE,
           static_cast<std::uint64_t>(
               std::chrono::duration_cast<std::chrono::microseconds>(held).count()));
}

void CRoadProbe::Reached(Kind kind)
{
    ++s_received[kind];
    const auto took = Clock::now() - t_arrived;
    Record(kind, static_cast<std::uint64_t>(
                     std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
}

void CRoadProbe::Record(Kind kind, std::uint64_t micros)
{
    if (!s_bCollect)
        return;
    std::lock_guard<std::mutex> guard(s_lock);
    s_values[kind].push_back(micros);
}

std::vector<std::uint64_t> CRoadProbe::Take(Kind kind)
{
    std::vector<std::uint64_t> values;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        // The swap empties the kind for the next Take and leaves the sorting outside the lock, so
        // delivering threads wait less.
        values.swap(s_values[kind]);
    }
    std::sort(values.begin(), values.end());
    return values;
}

void CPictureCounter::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*)
{
    if (frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
        return;
    ++m_total;
    std::lock_guard<std::mutex> guard(m_lock);
    // emplace leaves an existing entry alone, so the first picture's time stays.
    m_first.emplace(frame->m_dwStreamID, CRoadProbe::Clock::now());
}

bool CPictureCounter::FirstPicture(unsigned int stream, CRoadProbe::Clock::time_point& at)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_first.find(stream);
    if (it == m_first.end())
        return false;
    at = it->second;
    return true;
}
