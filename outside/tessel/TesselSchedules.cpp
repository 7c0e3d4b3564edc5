// The weekly schedule functions of libTessel.
#include "Tessel.h"

#include "CConfigPack.h"
#include "CPackRecords.h"
#include "CUtf8Text.h"
#include "ConfigPackItemID.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"

#include <cstring>
#include <list>

using namespace CONFIGPACK_STRUCT;
namespace ID = CONFIGPACK_DATA_ITEM_ID;

namespace {

// Turns edits of weekly schedules into pack records. A schedule is made of one name record and one
// record per time section, tied together by the schedule id in itemID. New sections pass through
// SectionRecords before anything is appended, so an invalid week leaves the pack untouched.
// Deleting a schedule also deletes the node records that apply it, found by UsersOf.
const int WHOLE_DAY = 86400;

// The stored records of the sections, or false when one lies outside a day.
bool SectionRecords(unsigned int scheduleID, const SCHE_TIME_SECTION* sections, int count,
                    std::list<_schedule_time_section>& out)
{
    // A week needs at least one section, so neither creating nor modifying can produce an empty
    // one.
    if (sections == nullptr || count < 1)
        return false;
    for (int i = 0; i < count; ++i) {
        const SCHE_TIME_SECTION& section = sections[i];
        // The end may be 86400 but the start may not: 0 to 86400 covers the whole day. A section
        // from 79200 to 3600 is refused because it must start before it ends; time across midnight
        // takes two sections on neighbouring weekdays.
        if (section.weekday < 0 || section.weekday > 6 || section.start < 0 ||
            section.start >= section.end || section.end > WHOLE_DAY)
            return false;
        _schedule_time_section record;
        std::memset(&record, 0, sizeof(record));
        record.itemID = scheduleID;
        // The range check above has ruled out negative values, which would turn huge in these
        // unsigned fields.
        record.weekDay = static_cast<tuint64>(section.weekday);
        record.startTime = static_cast<tuint64>(section.start);
        record.endTime = static_cast<tuint64>(section.end);
        out.push_back(record);
    }
    return true;
}

_schedule_name NameRecord(unsigned int scheduleID, const char* name)
{
    _schedule_name record;
    std::memset(&record, 0, sizeof(record));
    record.itemID = scheduleID;
    CUtf8Text::CopyIn(record.name, name);
    return record;
}

// The nodes' schedule records of one kind that name the schedule.
std::list<_node_schedule_info> UsersOf(unsigned int scheduleID, unsigned int itemID)
{
    // Stays empty both when the listing fails and when no node uses the schedule. Matches are
    // copied because listing ends with this function.
    std::list<_node_schedule_info> found;
    CConfigPack listing;
    if (!GARNET_GetConfigPackByID(&itemID, 1, listing))
        return found;
    CBlockInfoIterator blocks(listing, static_cast<int>(itemID));
    while (blocks.HasNext()) {
        CExplainBlock block(blocks.GetNext());
        while (const _node_schedule_info* record = block.GetNext<_node_schedule_info>()) {
            if (record->scheduleID == scheduleID)
                found.push_back(*record);
        }
    }
    return found;
}

} // namespace

unsigned int TESSEL_CreateSchedule(CConfigPack& pack, char* name, SCHE_TIME_SECTION* sections,
                                   int count)
{
    if (name == nullptr || *name == '\0')
        return 0;
    std::list<_schedule_time_section> records;
    // Checked with a stand-in id first, so that a refused week draws no id.
    if (!SectionRecords(0, sections, count, records))
        return 0;
    const unsigned int scheduleID = TESSEL_GetNodeIDValue();
    if (scheduleID == 0)
        return 0;
    // The sections were built with itemID 0 and get the real id here; without this step they would
    // not belong to the name record.
    for (_schedule_time_section& record : records)
        record.itemID = scheduleID;
    CPackRecords::Append(pack, ID::NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD,
                         NameRecord(scheduleID, name));
    CPackRecords::Append(pack, ID::NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_ADD, records);
    return scheduleID;
}

bool TESSEL_DeleteSchedule(CConfigPack& pack, unsigned int scheduleID)
{
    if (scheduleID == 0)
        return false;
    // Both deletes carry just this 32-bit id instead of a full record, so the sections need not be
    // read first.
    const tuint32 id = scheduleID;
    CPackRecords::Append(pack, ID::NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_DELETE, id);
    CPackRecords::Append(pack, ID::NCFG_ITEM_SCHEDULE_NAME, OPERATOR_DELETE, id);
    // A schedule can be applied for recording, motion and sensor alarms, each with its own item
    // id. The node records are deleted whole, and a kind without users appends nothing.
    for (unsigned int item : {ID::NCFG_ITEM_RECORD_SCHEDULE, ID::NCFG_ITEM_MOTION_SCHEDULE,
                              ID::NCFG_ITEM_SENSOR_SCHEDULE}) {
        const std::list<_node_schedule_info> users = UsersOf(scheduleID, item);
        if (!users.empty())
            CPackRecords::Append(pack, item, OPERATOR_DELETE, users);
    }
    return true;
}

bool TESSEL_ModifyScheduleName(CConfigPack& pack, unsigned int scheduleID, char* name)
{
    if (scheduleID == 0 || name == nullptr || *name == '\0')
        return false;
    CPackRecords::Append(pack, ID::NCFG_ITEM_SCHEDULE_NAME, OPERATOR_MODIFY,
                         NameRecord(scheduleID, name));
    return true;
}

bool TESSEL_ModifyScheduleTimeSect(CConfigPack& pack, unsigned int scheduleID,
                                   SCHE_TIME_SECTION* sections, int count)
{
    std::list<_schedule_time_section> records;
    if (scheduleID == 0 || !SectionRecords(scheduleID, sections, count, records))
        return false;
    // All sections passed in go into a single modify under the schedule's id; the name record is
    // not touched.
    CPackRecords::Append(pack, ID::NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_MODIFY, records);
    return true;
}
