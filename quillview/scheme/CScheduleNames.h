// The rules of schedule names and the look-ups the schedule pages make in libAlmanac: a name
// is trimmed and cut to whole characters within 60 UTF-8 bytes before it is compared, exactly
// and case-sensitively, with the names of the other schedules. No widget; GUI thread or any.
#pragma once

#include <QString>

class CScheduleNames
{
public:
    // The text as it would be stored (NameRule).
    static QString Clean(const QString& text);
    // True when a schedule other than exceptId already has exactly this name.
    static bool IsTaken(const QString& name, unsigned int exceptId);
    // True when libAlmanac holds the schedule.
    static bool Exists(unsigned int scheduleId);
    // The schedule's name; empty when there is none.
    static QString NameOf(unsigned int scheduleId);
};
