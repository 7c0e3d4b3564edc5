// The local day of a playback time: its first and last second (00:00:00 and 23:59:59 in the
// local time zone, as Unix seconds) and the clock time of a moment as seconds since local
// midnight, which the time scale draws. On a day whose clocks change, the seconds of the day
// follow the clock (02:30 is 9000 whatever the day's length).
#pragma once

#include "BaseTypes.h"

class CPlaybackDay
{
public:
    static tuint64 DayStart(tuint64 time);
    static tuint64 DayEnd(tuint64 time);
    static int SecondOfDay(tuint64 time);
    // The time clamped into [dayStart, dayEnd], as seconds of its local day.
    static int ClampedSecondOfDay(tuint64 time, tuint64 dayStart, tuint64 dayEnd);
};
