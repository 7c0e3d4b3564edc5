/*
 * Answers questions about schedule names by walking libAlmanac's schedules, with a fresh iterator
 * for each call. IsTaken() compares the name as given, so callers should pass it through Clean()
 * first.
 */
#include "CScheduleNames.h"

#include "NameRule.h"

#include <Almanac.h>

namespace {

QString CurrentName(const CSchItemIterator& schedule)
{
    // The buffer starts zeroed, so the name reads as empty if nothing is written to it.
    char name[255] = {};
    schedule.GetItemName(name, sizeof(name));
    return QString::fromUtf8(name);
}

} // namespace

QString CScheduleNames::Clean(const QString& text)
{
    return NameRule::Clean(text);
}

bool CScheduleNames::IsTaken(const QString& name, unsigned int exceptId)
{
    CSchItemIterator schedules;
    while (schedules.GetNext()) {
        if (schedules.GetItemID() != exceptId && CurrentName(schedules) == name)
            return true;
    }
    return false;
}

bool CScheduleNames::Exists(unsigned int scheduleId)
{
    CSchItemIterator schedule(scheduleId);
    // Id 0 never counts as a schedule, whatever the iterator finds for it.
    return scheduleId != 0 && schedule.HasNext();
}

QString CScheduleNames::NameOf(unsigned int scheduleId)
{
    CSchItemIterator schedule(scheduleId);
    return schedule.GetNext() ? CurrentName(schedule) : QString();
}
