// Snapshot of the stored weekly schedules, taken when the iterator is made: every schedule in
// ascending id, or the one with an id (nothing when there is none). Later changes of the store
// do not show in an iterator; make a new one. Read on one thread; keep it on the stack.
#pragma once

#include "almanac_global.h"

#include "DatabaseRecords.h"

#include <cstddef>
#include <list>
#include <memory>
#include <vector>

class CSchedule;

class ALMANAC_API CSchItemIterator
{
public:
    CSchItemIterator();
    explicit CSchItemIterator(unsigned int scheduleID);
    virtual ~CSchItemIterator();
    CSchItemIterator(const CSchItemIterator&) = delete;
    CSchItemIterator& operator=(const CSchItemIterator&) = delete;

    // True while a schedule is left.
    bool HasNext() const;
    // Makes the next schedule current; false (and none current) at the end.
    bool GetNext();

    // Getters of the current schedule; 0, false or nothing when none is current.
    unsigned int GetItemID() const;
    // The name as NUL-terminated UTF-8, cut at a character boundary to size - 1 bytes; false
    // (nothing written) for no buffer or a size below 1.
    bool GetItemName(char* buffer, int size) const;
    // Appends the schedule's time sections in stored order (weekday 0 Sunday .. 6, start <
    // end <= 86400 seconds of the day).
    bool GetSchTimeSection(std::list<CONFIGPACK_STRUCT::_schedule_time_section>& out) const;

private:
    std::vector<std::shared_ptr<const CSchedule>> m_Items;
    size_t m_Next;
    const CSchedule* m_pCurrent;
};
