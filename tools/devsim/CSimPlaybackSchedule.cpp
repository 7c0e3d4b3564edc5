/*
 * Merges the recorded stretches of several channels into one series of pictures in time order.
 * Each channel has a cursor at its next picture; Next hands out the earliest, steps that cursor by
 * 40 ms and has Seek move it on when its stretch runs out. The recordings are held by reference
 * and must outlive the schedule.
 */
#include "CSimPlaybackSchedule.h"

#include "SimFileTime.h"

#include <algorithm>

namespace devsim {

namespace {
const uint64_t kTicksPerSecond = 10000000ULL;
const uint64_t kPictureTicks = 400000; // 40 ms
} // namespace

CSimPlaybackSchedule::CSimPlaybackSchedule(const CSimRecordings& recordings,
                                           const std::vector<Channel>& channels, uint64_t start,
                                           uint64_t end, uint16_t mask)
    : m_Recordings(recordings), m_End(end), m_Mask(mask)
{
    for (const Channel& channel : channels) {
        Cursor cursor;
        cursor.channel = channel;
        Seek(cursor, start);
        m_Cursors.push_back(cursor);
    }
}

void CSimPlaybackSchedule::Seek(Cursor& cursor, uint64_t from)
{
    cursor.active = m_Recordings.Next(cursor.channel.index, from, m_End, m_Mask, cursor.piece);
    cursor.time = kFileTimeUnixEpoch + cursor.piece.start * kTicksPerSecond;
    cursor.unit = 0;
}

bool CSimPlaybackSchedule::Next(Block& block)
{
    Cursor* next = nullptr;
    for (Cursor& cursor : m_Cursors)
        if (cursor.active && (!next || cursor.time < next->time))
            next = &cursor;
    if (!next)
        return false;
    block.nodeID = next->channel.nodeID;
    block.time = next->time;
    block.unit = next->unit;
    const uint64_t resizeAt = next->piece.resizeAt;
    if (resizeAt != 0 && next->time >= kFileTimeUnixEpoch + resizeAt * kTicksPerSecond) {
        // The resized pictures start at the resized clip's first (key) picture.
        const uint64_t from = kFileTimeUnixEpoch + std::max(resizeAt, next->piece.start) * kTicksPerSecond;
        block.resized = true;
        // With a stretch from 100 s and a change at 102 s, the picture at 102 s has unit 0 and the
        // one at 104 s has unit 50.
        block.unit = static_cast<long>((next->time - from) / kPictureTicks);
    }
    next->time += kPictureTicks;
    ++next->unit;
    // The end is exclusive: a one-second stretch gives 25 pictures, units 0 to 24.
    if (next->time >= kFileTimeUnixEpoch + next->piece.end * kTicksPerSecond)
        Seek(*next, next->piece.end);
    return true;
}

} // namespace devsim
