// What the playback and synchronised playback view windows do alike with their events and
// decoded frames.
#pragma once

#include "MvInteractionDef.h"

#include <QList>

class CDecodeFrameData;
class PlaybackTimeSlider;
template <typename T>
class CSyncObservable;

class CPlaybackViewEvents
{
public:
    static const int FRAME_TIME_RECORD_SIZE = 32;

    // The 32-byte frame-time record of a decoded picture (new[]; the page deletes it): the
    // player's stream id (u32) at byte 0, the frame time in seconds since 1970 (u64) at byte
    // 16, zeros elsewhere. Null for audio, for a source that is no player, and for a player
    // without a cell (negative item data); cell receives the player's cell.
    static unsigned char* MakeFrameTimeRecord(CDecodeFrameData* frame,
                                              CSyncObservable<CDecodeFrameData*>* source,
                                              int& cell);
    // The recordings event 786 points to, copied.
    static QList<MV_INTERACTION_DEF::_event_info> CopyEventList(tuint64 listAddress);
    static tuint64 ReadDayTime(tuint64 address);
    // Event 786 on the time scale: the row of the cell gets the day and the recordings, and
    // its first recording becomes its current time.
    static void ShowEventList(PlaybackTimeSlider* slider, int cell, tuint64 dayTime,
                              const QList<MV_INTERACTION_DEF::_event_info>& events);
    // Event 2818: the play position chosen by hand, within [first, last) of the row's
    // recordings, else the first one; false when the row has none. dayStart receives 00:00:00
    // of the row's date and dayEnd 23:59:59, in seconds since 1970.
    static bool HandSetPosition(PlaybackTimeSlider* slider, int cell, tuint64 requested,
                                unsigned int& position, tuint64& dayStart, tuint64& dayEnd);
    // A 32-bit value that travelled zero-extended, read back as signed.
    static int Signed32(tuint64 value) { return static_cast<tint32>(static_cast<tuint32>(value)); }
};
