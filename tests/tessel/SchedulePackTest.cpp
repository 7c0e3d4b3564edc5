// The weekly schedule functions: the name and section blocks they append, what they refuse
// (appending nothing and drawing no id), and a delete that takes the schedule records of the
// nodes that name the schedule with it.
#include "TesselFixture.h"

#include <functional>

namespace tessel_test
{
namespace
{

namespace ID = CONFIGPACK_DATA_ITEM_ID;

// Adds nothing of its own. It gives these tests a suite name while they inherit the fixture's
// SetUp, so every test starts with freshly loaded stores and a counter directory of its own.
class SchedulePackTest : public TesselFixture
{
};

// Builds the section record a pack is expected to hold, for comparison through Bytes.
_schedule_time_section Stored(tuint32 id, int day, int start, int end)
{
    _schedule_time_section record;
    // Bytes compares the whole object, padding and unset fields included, so the record must be
    // zeroed before its fields are filled or equal sections could compare unequal.
    std::memset(&record, 0, sizeof(record));
    record.itemID = id;
    record.weekDay = day;
    record.startTime = start;
    record.endTime = end;
    return record;
}

TEST_F(SchedulePackTest, CreateAndModifyAppendTheNameAndTheWholeWeek)
{
    char name[] = "Weekdays";
    // Times are seconds from midnight: 28800 is 8 * 3600, or 08:00, and 64800 is 18:00. The second
    // section runs from 0 to 86400, a full day, so it also shows that 86400 is accepted as an end.
    SCHE_TIME_SECTION week[] = {{1, 28800, 64800}, {6, 0, 86400}};
    CConfigPack created;
    const unsigned int id = TESSEL_CreateSchedule(created, name, week, 2);
    ASSERT_NE(id, 0u);
    std::vector<Block> blocks = Blocks(created);
    ASSERT_EQ(blocks.size(), 2u);
    _schedule_name record;
    std::memset(&record, 0, sizeof(record));
    // The id returned by the create call must appear in the name record and in each section
    // record, as it is what ties the two blocks together.
    record.itemID = id;
    SetText(record.name, "Weekdays");
    EXPECT_EQ(blocks[0].item, static_cast<tuint32>(ID::NCFG_ITEM_SCHEDULE_NAME));
    EXPECT_EQ(blocks[0].operation, OPERATOR_ADD);
    EXPECT_EQ(blocks[0].records, std::vector<std::string>{Bytes(record)});
    EXPECT_EQ(blocks[1].item, static_cast<tuint32>(ID::NCFG_ITEM_SCHEDULE_TIME_SECTION));
    EXPECT_EQ(blocks[1].operation, OPERATOR_ADD);
    // One block carries both sections, in the order of the input array.
    EXPECT_EQ(blocks[1].records, (std::vector<std::string>{Bytes(Stored(id, 1, 28800, 64800)),
                                                           Bytes(Stored(id, 6, 0, 86400))}));
    // A second create with the same name still gets another id, so the name does not identify a
    // schedule.
    CConfigPack other;
    EXPECT_NE(TESSEL_CreateSchedule(other, name, week, 1), id);

    CConfigPack changed;
    char rename[] = "Office";
    ASSERT_TRUE(TESSEL_ModifyScheduleName(changed, id, rename));
    // Passing week + 1 with a count of 1 hands over just the full-day section. The modify block
    // then holds that section alone, without the first one from the create call.
    ASSERT_TRUE(TESSEL_ModifyScheduleTimeSect(changed, id, week + 1, 1));
    blocks = Blocks(changed);
    ASSERT_EQ(blocks.size(), 2u);
    // SetText clears the field before copying. Without that, the last two letters of "Weekdays"
    // would remain behind the shorter "Office" and break the byte comparison.
    SetText(record.name, "Office");
    EXPECT_EQ(blocks[0].operation, OPERATOR_MODIFY);
    EXPECT_EQ(blocks[0].records, std::vector<std::string>{Bytes(record)});
    EXPECT_EQ(blocks[1].operation, OPERATOR_MODIFY);
    EXPECT_EQ(blocks[1].records, std::vector<std::string>{Bytes(Stored(id, 6, 0, 86400))});
}

// Each bad input goes into a new pack, so an empty block list afterwards proves that the call in
// question left nothing behind.
TEST_F(SchedulePackTest, RefusedCallsAppendNothingAndDrawNoId)
{
    char name[] = "Night";
    char empty[] = "";
    SCHE_TIME_SECTION good[] = {{0, 0, 3600}};
    // The cases sit just outside the accepted ranges. Days 0 and 6 pass elsewhere in these tests
    // while -1 and 7 do not, an end of 86400 passes while 86460 does not, and the start must be
    // strictly below the end, so 3600 to 3600 is refused.
    const struct
    {
        const char* name;
        SCHE_TIME_SECTION section;
    } badSections[] = {
        {"weekday 7", {7, 0, 60}},
        {"weekday -1", {-1, 0, 60}},
        {"start after end", {2, 7200, 3600}},
        {"empty section", {2, 3600, 3600}},
        {"past the end of the day", {2, 0, 86460}},
        {"before the day", {2, -60, 60}},
    };
    for (const auto& c : badSections) {
        SCOPED_TRACE(c.name);
        // The valid section comes first on purpose: a function that appended sections while still
        // checking them would leave the first one in the pack.
        SCHE_TIME_SECTION week[] = {good[0], c.section};
        CConfigPack pack;
        EXPECT_EQ(TESSEL_CreateSchedule(pack, name, week, 2), 0u);
        // Id 5 is nonzero, so the bad section is the reason for this refusal and not the id.
        EXPECT_FALSE(TESSEL_ModifyScheduleTimeSect(pack, 5, week, 2));
        EXPECT_TRUE(Blocks(pack).empty());
    }
    // Create returns an id and the other functions a bool, so the create lambdas compare with 0 to
    // give both the same meaning: true is success. The lambdas capture the local arrays by
    // reference and must run inside this test.
    const std::vector<std::pair<const char*, std::function<bool(CConfigPack&)>>> calls = {
        {"no name", [&](CConfigPack& p) { return TESSEL_CreateSchedule(p, nullptr, good, 1) != 0; }},
        {"empty name", [&](CConfigPack& p) { return TESSEL_CreateSchedule(p, empty, good, 1) != 0; }},
        {"no sections", [&](CConfigPack& p) { return TESSEL_CreateSchedule(p, name, good, 0) != 0; }},
        {"null sections", [&](CConfigPack& p) { return TESSEL_CreateSchedule(p, name, nullptr, 1) != 0; }},
        {"rename id 0", [&](CConfigPack& p) { return TESSEL_ModifyScheduleName(p, 0, name); }},
        {"rename to empty", [&](CConfigPack& p) { return TESSEL_ModifyScheduleName(p, 5, empty); }},
        {"re-time id 0", [&](CConfigPack& p) { return TESSEL_ModifyScheduleTimeSect(p, 0, good, 1); }},
        {"re-time to nothing", [&](CConfigPack& p) { return TESSEL_ModifyScheduleTimeSect(p, 5, good, 0); }},
        {"delete id 0", [&](CConfigPack& p) { return TESSEL_DeleteSchedule(p, 0); }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        CConfigPack pack;
        EXPECT_FALSE(call.second(pack));
        EXPECT_TRUE(Blocks(pack).empty());
    }
    // None of the refusals used up an id.
    const tuint32 next = TESSEL_GetNodeIDValue();
    CConfigPack pack;
    EXPECT_EQ(TESSEL_CreateSchedule(pack, name, good, 1), next + 1);
}

TEST_F(SchedulePackTest, DeleteTakesTheNodesScheduleRecordsThatNameIt)
{
    // Channel 201 records by schedule 7, channel 202 by 8 and watches motion by 7; the alarm
    // input follows 7.
    CConfigPack schedules;
    schedules.AddListItemInfo(std::list<_node_schedule_info>{{201, 7}, {202, 8}},
                              ID::NCFG_ITEM_RECORD_SCHEDULE, OPERATOR_ADD, 0);
    schedules.AddListItemInfo(std::list<_node_schedule_info>{{202, 7}}, ID::NCFG_ITEM_MOTION_SCHEDULE,
                              OPERATOR_ADD, 0);
    schedules.AddListItemInfo(std::list<_node_schedule_info>{{210, 7}}, ID::NCFG_ITEM_SENSOR_SCHEDULE,
                              OPERATOR_ADD, 0);
    // The delete call receives just a pack and an id, so it has to find the assignments in the
    // node store. They must be loaded there before the call.
    GARNET_UpdateNodeInfo(&schedules);

    CConfigPack pack;
    ASSERT_TRUE(TESSEL_DeleteSchedule(pack, 7));
    const std::vector<Block> blocks = Blocks(pack);
    // Two blocks for the schedule itself plus one for each of the three kinds of assignment that
    // name schedule 7.
    ASSERT_EQ(blocks.size(), 5u);
    const tuint32 id = 7;
    // The schedule's own delete blocks carry the bare id as their record, unlike the assignment
    // blocks below, which carry the full node and schedule pair.
    const std::string idBytes(reinterpret_cast<const char*>(&id), sizeof(id));
    EXPECT_EQ(blocks[0].item, static_cast<tuint32>(ID::NCFG_ITEM_SCHEDULE_TIME_SECTION));
    EXPECT_EQ(blocks[1].item, static_cast<tuint32>(ID::NCFG_ITEM_SCHEDULE_NAME));
    // The sections go before the name, the reverse of the order in which create appends them.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(blocks[i].operation, OPERATOR_DELETE);
        EXPECT_EQ(blocks[i].records, std::vector<std::string>{idBytes});
    }
    // Channel 202 appears with its motion assignment alone. Its recording assignment names
    // schedule 8 and must survive the delete of 7.
    const struct
    {
        unsigned int item;
        _node_schedule_info record;
    } expected[] = {
        {ID::NCFG_ITEM_RECORD_SCHEDULE, {201, 7}},
        {ID::NCFG_ITEM_MOTION_SCHEDULE, {202, 7}},
        {ID::NCFG_ITEM_SENSOR_SCHEDULE, {210, 7}},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The offset of 2 skips the schedule's own two blocks, so expected[0] is compared with
        // blocks[2].
        EXPECT_EQ(blocks[2 + i].item, expected[i].item);
        EXPECT_EQ(blocks[2 + i].operation, OPERATOR_DELETE);
        EXPECT_EQ(blocks[2 + i].records, std::vector<std::string>{Bytes(expected[i].record)});
    }

    // A schedule no node uses takes only itself.
    CConfigPack unused;
    // Nothing in this test or the fixture stores a schedule 9, yet the call succeeds: the delete
    // does not depend on finding any assignment.
    ASSERT_TRUE(TESSEL_DeleteSchedule(unused, 9));
    EXPECT_EQ(Blocks(unused).size(), 2u);
}

} // namespace
} // namespace tessel_test
