/*
 * Answers searches and playback steps from a channel's own list of recordings, or from a fixed day
 * pattern when the channel has no list. Set and Reset decide which source applies, and Find and
 * Next ask Own for it under m_Lock. The default days need no lock, as they are built from
 * constants on each call. Set sorts by start, and the early exit in Next depends on that order.
 */
#include "CSimRecordings.h"

#include <algorithm>

namespace devsim {

namespace {

struct DayStretch {
    uint32_t start; // seconds of the day
    uint32_t end;
    uint16_t type;
};

// A recorder's day: schedule recording most of the time, manual, motion and sensor recordings
// in between, and gaps where nothing was recorded. Touching stretches of different types
// (00:00 to 02:00) look like one stretch to a client that merges them.
const DayStretch kDefaultDay[] = {
    {0, 3600, RECORD_MANUAL},         {3600, 7200, RECORD_SCHEDULE},
    {9000, 14400, RECORD_SCHEDULE},   {14400, 15000, RECORD_MOTION},
    {18000, 28800, RECORD_SCHEDULE},  {28800, 29400, RECORD_SENSOR},
    {36000, 43200, RECORD_MANUAL},    {43200, 64800, RECORD_SCHEDULE},
    {64800, 65400, RECORD_MOTION},    {72000, 86400, RECORD_SCHEDULE},
};
const uint16_t kDefaultTypes = RECORD_MANUAL | RECORD_SCHEDULE | RECORD_MOTION | RECORD_SENSOR;
// A search over the default days lists at most this many days.
const uint64_t kMaxDefaultDays = 366;

bool Overlaps(const CSimRecording& r, uint64_t start, uint64_t end, uint16_t mask)
{
    // The range's end is included but a recording's own end is not: a search from 14400 to 14400
    // finds the default day's motion stretch that starts then, not the schedule stretch that ends
    // then.
    return (r.type & mask) != 0 && r.start <= end && r.end > start;
}

} // namespace

void CSimRecordings::Set(int channel, std::vector<CSimRecording> recordings)
{
    std::sort(recordings.begin(), recordings.end(),
              [](const CSimRecording& a, const CSimRecording& b) { return a.start < b.start; });
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Own[channel] = std::move(recordings);
}

void CSimRecordings::Reset(int channel)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Own.erase(channel);
}

const std::vector<CSimRecording>* CSimRecordings::Own(int channel) const
{
    // The pointer leads into m_Own, so it is good only while the caller keeps the lock. An empty
    // list is still the channel's own and does not give null.
    auto it = m_Own.find(channel);
    return it == m_Own.end() ? nullptr : &it->second;
}

std::vector<CSimRecording> CSimRecordings::DefaultDay(uint64_t dayStart)
{
    std::vector<CSimRecording> day;
    for (const DayStretch& s : kDefaultDay) {
        CSimRecording r;
        r.start = dayStart + s.start;
        r.end = dayStart + s.end;
        r.type = s.type;
        day.push_back(r);
    }
    return day;
}

std::vector<CSimRecording> CSimRecordings::Find(int channel, uint64_t start, uint64_t end,
                                                uint16_t mask, size_t limit) const
{
    std::vector<CSimRecording> found;
    if (end < start)
        return found;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (const std::vector<CSimRecording>* own = Own(channel)) {
            for (const CSimRecording& r : *own)
                if (found.size() < limit && Overlaps(r, start, end, mask))
                    found.push_back(r);
            return found;
        }
    }
    // Both bounds are day numbers. The cap keeps a search with a huge end from walking through
    // countless days. No default stretch crosses midnight, so none that began the day before is
    // missed.
    const uint64_t lastDay = std::min(end / kDaySeconds, start / kDaySeconds + kMaxDefaultDays - 1);
    for (uint64_t day = start / kDaySeconds; day <= lastDay; ++day)
        for (const CSimRecording& r : DefaultDay(day * kDaySeconds))
            if (found.size() < limit && Overlaps(r, start, end, mask))
                found.push_back(r);
    return found;
}

bool CSimRecordings::Next(int channel, uint64_t from, uint64_t until, uint16_t mask,
                          CSimRecording& piece) const
{
    if (from >= until)
        return false;
    bool have = false;
    auto consider = [&](const CSimRecording& r) {
        if ((r.type & mask) == 0 || r.end <= from || r.start >= until)
            return;
        // A recording already running at from counts as starting there, so of several such the
        // first one looked at is kept.
        const uint64_t start = std::max(r.start, from);
        if (have && start >= piece.start)
            return;
        piece.start = start;
        piece.end = std::min(r.end, until);
        piece.type = r.type;
        piece.resizeAt = r.resizeAt;
        have = true;
    };
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (const std::vector<CSimRecording>* own = Own(channel)) {
            for (const CSimRecording& r : *own) {
                // The list is sorted by start, so nothing from here on can begin earlier than the
                // piece already found.
                if (r.start >= until || (have && r.start >= piece.start))
                    break;
                consider(r);
            }
            return have;
        }
    }
    // A mask with none of the default types matches on no day. With one, two days are enough: from
    // second 70000, motion is over for that day and comes next at second 14400 of the following
    // one.
    if ((mask & kDefaultTypes) == 0)
        return false;
    // Every default day has every type, so the stretch lies on this day or the next.
    for (uint64_t day = from / kDaySeconds; day <= from / kDaySeconds + 1 && !have; ++day)
        for (const CSimRecording& r : DefaultDay(day * kDaySeconds))
            consider(r);
    return have;
}

} // namespace devsim
