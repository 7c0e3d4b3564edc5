// A device document's weekly schedule (weekday names, "H:M:S" texts) and the week editor's
// (weekday numbers 0 = Sunday to 6, seconds of the day in (start, end) pairs), both ways.
#pragma once

#include "XML_DEVICE_INFO.h"
#include "scheme/SelectScheduleBox.h"

#include <QString>

class CDeviceWeek
{
public:
    // H x 3600 + M x 60 + S from "H:M:S" (an unreadable part counts 0); 23:59 ends the day, so
    // it gains 60 seconds.
    static int TimeToTick(const QString& text);
    // "%d:%d:00" of the hours and minutes, unpadded: 30600 gives "8:30:00", 86400 "24:0:00".
    static QString TickToTime(int seconds);
    // The days the document names, in weekday order; a named day without sections is empty.
    static DEVICE::WeekSchedule FromDevice(const XML_DEVICE_INFO::WEEK_SCHEDULE_MAP& days);
    // Each day of the week, its pairs as sections; an unpaired last point is dropped.
    static XML_DEVICE_INFO::WEEK_SCHEDULE_MAP ToDevice(const DEVICE::WeekSchedule& week);
};
