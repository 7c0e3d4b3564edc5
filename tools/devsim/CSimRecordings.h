// The recordings a simulated device keeps, by channel index: what a record search finds and
// what playback and backup send. A channel that was given no recordings of its own has the
// default day on every day (UTC days): stretches of all four record types with gaps between
// them, the first starting at 00:00:00. Thread-safe; tests set recordings while sessions read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace devsim {

// Record types, one bit each.
enum RecordType : uint16_t {
    RECORD_MANUAL = 0x1,
    RECORD_SCHEDULE = 0x2,
    RECORD_MOTION = 0x4,
    RECORD_SENSOR = 0x8,
};

struct CSimRecording {
    uint64_t start = 0; // Unix seconds
    uint64_t end = 0;   // Unix seconds, not included
    uint16_t type = 0;  // one record-type bit
    // Unix seconds from which the pictures have the resized clip's size (0: never): a recorder
    // whose stream settings changed while it recorded.
    uint64_t resizeAt = 0;
};

class CSimRecordings
{
public:
    static constexpr uint64_t kDaySeconds = 86400;

    // The channel's recordings from now on (in any order; an empty list: none at all).
    void Set(int channel, std::vector<CSimRecording> recordings);
    // The channel has the default day again.
    void Reset(int channel);

    // Recordings of the channel that overlap [start, end] and whose type is in the mask, by
    // start, whole (not cut to the range); at most `limit`.
    std::vector<CSimRecording> Find(int channel, uint64_t start, uint64_t end, uint16_t mask,
                                    size_t limit) const;
    // The earliest recorded stretch of the channel in [from, until) whose type is in the mask,
    // cut to that range; false when there is none.
    bool Next(int channel, uint64_t from, uint64_t until, uint16_t mask,
              CSimRecording& piece) const;

    // The default recordings of the UTC day that starts at dayStart.
    static std::vector<CSimRecording> DefaultDay(uint64_t dayStart);

private:
    // The channel's own list, or null for the default day (lock held).
    const std::vector<CSimRecording>* Own(int channel) const;

    mutable std::mutex m_Lock;
    std::map<int, std::vector<CSimRecording>> m_Own;
};

} // namespace devsim
