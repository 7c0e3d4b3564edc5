// Converts a device's week schedule (weekday name -> sections as "h:m:s" texts) to the week
// editor's form (day 0..6 -> consecutive start/end seconds) and back. 23:59 as hours and
// minutes stands for the end of the day (86400). Times are written "h:m:00" without padding.
// The conversions run on any thread; Edit on the GUI thread.
#pragma once

#include "devicexml/XML_DEVICE_INFO.h"
#include "scheme/SelectScheduleBox.h"

#include <QString>

class CDeviceWeekSchedule
{
public:
    // Seconds of the day of "h:m[:s]"; false for a text of another form (no ':', a part that
    // is not a number, out of range), which is then no section.
    static bool TimeToTick(const QString& text, int& seconds);
    static QString TickToText(int seconds);

    // Days the device names become keys; a section with an unreadable time is left out.
    static DEVICE::WeekSchedule ToWeek(const XML_DEVICE_INFO::WEEK_SCHEDULE_MAP& device);
    // Every day of the week map becomes an entry, also an empty one; an odd last point is
    // dropped.
    static XML_DEVICE_INFO::WEEK_SCHEDULE_MAP FromWeek(const DEVICE::WeekSchedule& week);

    // Runs the week editor over the week (GUI thread); when it is confirmed the week becomes
    // the editor's (all seven days) and true is returned. A cancelled editor changes nothing.
    static bool Edit(QWidget* parent, DEVICE::WeekSchedule& week);
};
