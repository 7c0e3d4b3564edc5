// The pictures a playback or backup of recordings sends, in time order: one every 40 ms inside
// each recorded stretch of every asked channel within the asked range and record types, none in
// the gaps. Pictures of several channels at the same time go in the order the channels were
// asked. Each stretch starts at the first picture of the clip (a key picture). Made lazily, so a
// range of days costs nothing up front; used by one stream task's thread.
#pragma once

#include "CSimRecordings.h"

#include <cstdint>
#include <vector>

namespace devsim {

class CSimPlaybackSchedule
{
public:
    struct Channel {
        uint32_t nodeID = 0; // as the request named it; goes into each block
        int index = 0;       // the device's channel index
    };
    struct Block {
        uint32_t nodeID = 0;
        uint64_t time = 0; // 100-ns units since 1601
        long unit = 0;     // picture of the clip, counted from the stretch's start
        bool resized = false; // a picture of the resized clip, unit counted from the change
    };

    // start and end in Unix seconds ([start, end)); mask selects record types.
    CSimPlaybackSchedule(const CSimRecordings& recordings, const std::vector<Channel>& channels,
                         uint64_t start, uint64_t end, uint16_t mask);

    // The next picture; false once every channel has run out.
    bool Next(Block& block);

private:
    struct Cursor {
        Channel channel;
        bool active = false;
        CSimRecording piece;
        uint64_t time = 0; // of the next picture
        long unit = 0;
    };
    void Seek(Cursor& cursor, uint64_t from);

    const CSimRecordings& m_Recordings;
    std::vector<Cursor> m_Cursors;
    uint64_t m_End;
    uint16_t m_Mask;
};

} // namespace devsim
