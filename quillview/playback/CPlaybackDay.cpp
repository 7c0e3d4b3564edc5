/*
 * Finds the day's bounds and clock seconds by converting to local calendar time and back with the
 * C library.
 */
#include "CPlaybackDay.h"

#include <ctime>

namespace {

tuint64 LocalClockTime(tuint64 time, int hour, int minute, int second)
{
    const time_t t = static_cast<time_t>(time);
    tm local = {};
    localtime_r(&t, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime work out daylight saving for the new clock time; on a changeover day midnight
    // may differ from the given moment.
    local.tm_isdst = -1;
    const time_t made = mktime(&local);
    // mktime reports failure as -1, which unsigned would become a huge time.
    return made < 0 ? 0 : static_cast<tuint64>(made);
}

} // namespace

tuint64 CPlaybackDay::DayStart(tuint64 time)
{
    return LocalClockTime(time, 0, 0, 0);
}

tuint64 CPlaybackDay::DayEnd(tuint64 time)
{
    return LocalClockTime(time, 23, 59, 59);
}

int CPlaybackDay::SecondOfDay(tuint64 time)
{
    const time_t t = static_cast<time_t>(time);
    tm local = {};
    localtime_r(&t, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int CPlaybackDay::ClampedSecondOfDay(tuint64 time, tuint64 dayStart, tuint64 dayEnd)
{
    if (time < dayStart)
        time = dayStart;
    else if (time > dayEnd)
        time = dayEnd;
    return SecondOfDay(time);
}
