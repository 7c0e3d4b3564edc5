/*
 * Records under one mutex which picture each window showed and when, then turns a taken list into
 * skew figures. Note keeps the latest frame time per window at every call and appends to the list
 * only while collecting; Take hands that list over and leaves it empty. The two spread functions
 * are static and work on the caller's list without the lock, so display threads can go on noting
 * meanwhile.
 */
#include "CShownFrames.h"

#include "BenchStats.h"

#include <algorithm>
#include <map>

namespace {

// 100-ns units from 1601 to ms.
std::int64_t FileTimeMs(std::uint64_t fileTime)
{
    return static_cast<std::int64_t>(fileTime / 10000ULL);
}

} // namespace

void CShownFrames::Note(int window, std::uint64_t fileTime100ns)
{
    if (window < 0)
        return;
    // Read before the lock, so waiting for it does not delay the noted instant; entries can
    // therefore land slightly out of time order.
    const Clock::time_point now = Clock::now();
    const std::int64_t frameMs = FileTimeMs(fileTime100ns);
    std::lock_guard<std::mutex> guard(m_lock);
    // Windows skipped by the growth get -1, which Latest reports as no picture yet.
    if (static_cast<size_t>(window) >= m_latest.size())
        m_latest.resize(static_cast<size_t>(window) + 1, -1);
    m_latest[static_cast<size_t>(window)] = frameMs;
    if (m_bCollect)
        m_shown.push_back({window, frameMs, now});
}

void CShownFrames::Collect(bool on)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bCollect = on;
}

void CShownFrames::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_shown.clear();
    m_latest.clear();
}

std::int64_t CShownFrames::Latest(int window)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return window >= 0 && static_cast<size_t>(window) < m_latest.size()
               ? m_latest[static_cast<size_t>(window)]
               : -1;
}

std::vector<CShownFrames::Shown> CShownFrames::Take()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<Shown> taken;
    taken.swap(m_shown);
    return taken;
}

std::vector<double> CShownFrames::InstantSpreads(const std::vector<Shown>& shown, int windows)
{
    // Frame time -> per window the first instant it showed that picture.
    std::map<std::int64_t, std::vector<Clock::time_point>> pictures;
    for (const Shown& s : shown) {
        if (s.window >= windows)
            continue;
        std::vector<Clock::time_point>& at = pictures[s.frameMs];
        // The maximum instant marks a window that has not shown this picture; min below then keeps
        // the earliest showing.
        if (at.empty())
            at.resize(static_cast<size_t>(windows), Clock::time_point::max());
        at[static_cast<size_t>(s.window)] = std::min(at[static_cast<size_t>(s.window)], s.at);
    }
    std::vector<double> spreads;
    for (const auto& picture : pictures) {
        const auto range = std::minmax_element(picture.second.begin(), picture.second.end());
        // One window still at the mark drops the picture. First showings at 100, 104 and 112 ms
        // give 12.
        if (*range.second != Clock::time_point::max())
            spreads.push_back(bench::Millis(*range.second - *range.first));
    }
    return spreads;
}

std::vector<double> CShownFrames::OnScreenSpreads(const std::vector<Shown>& shown, int windows,
                                                  double stepMs)
{
    std::vector<Shown> ordered(shown);
    // The sweep below consumes entries in time order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Shown& a, const Shown& b) { return a.at < b.at; });
    std::vector<double> spreads;
    if (ordered.empty() || stepMs <= 0)
        return spreads;
    std::vector<std::int64_t> onScreen(static_cast<size_t>(windows), -1);
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(stepMs));
    size_t next = 0;
    for (Clock::time_point t = ordered.front().at; t <= ordered.back().at; t += step) {
        // Each window keeps its last picture between samples: frame times 1000, 1040 and 1000 on
        // screen give 40.
        for (; next < ordered.size() && ordered[next].at <= t; ++next)
            if (ordered[next].window < windows)
                onScreen[static_cast<size_t>(ordered[next].window)] = ordered[next].frameMs;
        const auto range = std::minmax_element(onScreen.begin(), onScreen.end());
        if (*range.first >= 0)
            spreads.push_back(static_cast<double>(*range.second - *range.first));
    }
    return spreads;
}
