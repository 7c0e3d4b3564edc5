/*
 * Holds one schedule's data, tests whether a section is usable, and tells whether a moment falls
 * inside a section.
 */
#include "CSchedule.h"

namespace {

const tuint64 DAY_SECONDS = 86400;

} // namespace

CSchedule::CSchedule(unsigned int id, const std::string& name,
                     const std::vector<CONFIGPACK_STRUCT::_schedule_time_section>& sections)
    : m_dwID(id), m_strName(name), m_Sections(sections)
{
}

bool CSchedule::IsUsableSection(const CONFIGPACK_STRUCT::_schedule_time_section& section)
{
    // The end may be 86400 because it is exclusive. A span across midnight, such as 79200 to
    // 21600, fails start < end.
    return section.weekDay <= 6 && section.startTime < section.endTime &&
           section.endTime <= DAY_SECONDS;
}

bool CSchedule::Contains(unsigned int weekDay, unsigned int second) const
{
    for (const CONFIGPACK_STRUCT::_schedule_time_section& section : m_Sections) {
        if (section.weekDay == weekDay && section.startTime <= second &&
            second < section.endTime)
            return true;
    }
    return false;
}
