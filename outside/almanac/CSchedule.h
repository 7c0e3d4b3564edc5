// One stored weekly schedule: its id, name and time sections. Immutable once the store has
// published it (a change publishes a new one), so iterators share it without a lock.
#pragma once

#include "DatabaseRecords.h"

#include <string>
#include <vector>

class CSchedule
{
public:
    CSchedule(unsigned int id, const std::string& name,
              const std::vector<CONFIGPACK_STRUCT::_schedule_time_section>& sections);

    unsigned int GetID() const { return m_dwID; }
    const std::string& GetName() const { return m_strName; }
    const std::vector<CONFIGPACK_STRUCT::_schedule_time_section>& GetSections() const
    {
        return m_Sections;
    }

    // True when a section of the weekday (0 Sunday .. 6 Saturday) holds the second of that day:
    // start <= second < end.
    bool Contains(unsigned int weekDay, unsigned int second) const;

    // A section the week editor can show: weekday 0..6, start < end <= 86400.
    static bool IsUsableSection(const CONFIGPACK_STRUCT::_schedule_time_section& section);

private:
    unsigned int m_dwID;
    std::string m_strName;
    std::vector<CONFIGPACK_STRUCT::_schedule_time_section> m_Sections;
};
