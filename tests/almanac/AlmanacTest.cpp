// The schedule store: names and time sections from the blocks the database writes, the
// iterator the weekly schedule box reads, and the update observers.
#include "Almanac.h"
#include "CConfigPack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <list>
#include <string>
#include <vector>

namespace
{

using namespace CONFIGPACK_STRUCT;
using CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_NAME;
using CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_TIME_SECTION;

// The struct is zeroed first and the copy stops one byte short of the field, so the stored name
// keeps a terminating zero whatever the length of the text. A longer text is cut by bytes here,
// with no regard for character boundaries.
_schedule_name Name(tuint32 id, const std::string& text)
{
    _schedule_name n;
    std::memset(&n, 0, sizeof(n));
    n.itemID = id;
    std::memcpy(n.name, text.data(), std::min(text.size(), sizeof(n.name) - 1));
    return n;
}

// Times are seconds from midnight, so 28800 is 08:00 and 86400 is the end of the day. Nothing is
// range-checked, which lets a test build sections the store has to refuse.
_schedule_time_section Section(tuint32 id, tuint64 day, tuint64 start, tuint64 end)
{
    _schedule_time_section s;
    std::memset(&s, 0, sizeof(s));
    s.itemID = id;
    s.weekDay = day;
    s.startTime = start;
    s.endTime = end;
    return s;
}

// Sends one block through the same entry point as any other update. A braced list gives the
// compiler nothing to deduce Record from, so those callers spell it out: the full structs for adds
// and modifies, bare tuint32 ids for deletes.
template <class Record>
void Apply(const std::list<Record>& records, unsigned long item, OPERATOR_TYPE op)
{
    CConfigPack pack;
    pack.AddListItemInfo(records, item, op, 0);
    SCHE_UpdateInfo(&pack);
}

// A plain copy of one schedule, so a whole listing can be compared in one expectation. Equality
// also depends on the order of the sections.
struct Seen
{
    unsigned int id;
    std::string name;
    std::vector<std::vector<tuint64>> sections; // day, start, end
    bool operator==(const Seen& o) const
    {
        return id == o.id && name == o.name && sections == o.sections;
    }
};

// Lets the test framework print a readable value when a comparison fails. Only the number of
// sections is shown, not their times.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    out << s.id << " '" << s.name << "' " << s.sections.size() << " sections";
    return out;
}

// Uses the iterator up: it starts before the first schedule, and each GetNext moves onto the one
// that the getters then describe. The checks are EXPECT because a fatal ASSERT can't be used in a
// function that returns a value.
std::vector<Seen> Read(CSchItemIterator& it)
{
    std::vector<Seen> out;
    while (it.HasNext()) {
        EXPECT_TRUE(it.GetNext());
        Seen s;
        s.id = it.GetItemID();
        char buffer[255] = {0};
        it.GetItemName(buffer, 255);
        s.name = buffer;
        std::list<_schedule_time_section> sections;
        EXPECT_TRUE(it.GetSchTimeSection(sections));
        for (const _schedule_time_section& section : sections)
            s.sections.push_back({section.weekDay, section.startTime, section.endTime});
        out.push_back(s);
    }
    return out;
}

// The store is shared by the whole process, so each test starts it and empties it again; otherwise
// schedules would leak into the next test.
class AlmanacTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SCHE_Initial()); }
    void TearDown() override { SCHE_Quit(); }
};

TEST_F(AlmanacTest, SchedulesAreListedWithNamesAndSections)
{
    CSchItemIterator none;
    EXPECT_FALSE(none.HasNext());
    EXPECT_FALSE(none.GetNext());
    EXPECT_EQ(none.GetItemID(), 0u);
    // The buffer starts non-empty to show that a failed GetItemName still writes an empty string.
    char buffer[8] = "x";
    EXPECT_FALSE(none.GetItemName(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "");

    // As the database loads them: names, then sections (the 7X24 schedule and a workday one).
    Apply<_schedule_name>({Name(9, "7X24"), Name(4, "workdays")}, NCFG_ITEM_SCHEDULE_NAME,
                          OPERATOR_ADD);
    std::list<_schedule_time_section> sections;
    for (tuint64 day = 0; day < 7; ++day)
        sections.push_back(Section(9, day, 0, 86400));
    // Two sections on one weekday, 08:00 to 12:00 and 13:00 to 18:00, must both be kept and not
    // merged.
    sections.push_back(Section(4, 1, 28800, 43200));
    sections.push_back(Section(4, 1, 46800, 64800));
    Apply(sections, NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_ADD);

    CSchItemIterator all;
    const std::vector<Seen> seen = Read(all);
    ASSERT_EQ(seen.size(), 2u);
    // Schedule 4 comes first although 9 was added before it: the listing is in id order.
    EXPECT_EQ(seen[0], (Seen{4, "workdays", {{1, 28800, 43200}, {1, 46800, 64800}}}));
    EXPECT_EQ(seen[1].id, 9u);
    EXPECT_EQ(seen[1].sections.size(), 7u);

    CSchItemIterator one(9);
    EXPECT_EQ(Read(one).size(), 1u);
    CSchItemIterator missing(5);
    EXPECT_FALSE(missing.HasNext());
}

TEST_F(AlmanacTest, BlocksRenameReplaceAndDelete)
{
    Apply<_schedule_name>({Name(1, "a"), Name(2, "b")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    Apply<_schedule_time_section>({Section(1, 0, 0, 100), Section(2, 3, 5, 10)},
                                  NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_ADD);
    // Sections before their name are kept until the name arrives.
    Apply<_schedule_time_section>({Section(3, 6, 1, 2)}, NCFG_ITEM_SCHEDULE_TIME_SECTION,
                                  OPERATOR_ADD);
    // A modify renames; a modify of sections replaces the named schedule's sections.
    Apply<_schedule_name>({Name(1, "renamed")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_MODIFY);
    Apply<_schedule_time_section>({Section(1, 2, 60, 120), Section(1, 4, 0, 86400)},
                                  NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_MODIFY);
    // A section delete takes only sections; a name delete takes the schedule.
    Apply<tuint32>({2}, NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_DELETE);
    // The name of 3 arrives after its section, so the listing below must show it with {6, 1, 2}
    // already attached.
    Apply<_schedule_name>({Name(3, "c")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    {
        CSchItemIterator all;
        EXPECT_EQ(Read(all), (std::vector<Seen>{{1, "renamed", {{2, 60, 120}, {4, 0, 86400}}},
                                                {2, "b", {}},
                                                {3, "c", {{6, 1, 2}}}}));
    }
    // The unknown id 77 must not disturb the other deletes. Adding 3 again then shows that its old
    // sections went with it, since it comes back with none.
    Apply<tuint32>({2, 3, 77}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_DELETE);
    Apply<_schedule_name>({Name(3, "c again")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    CSchItemIterator all;
    EXPECT_EQ(Read(all), (std::vector<Seen>{{1, "renamed", {{2, 60, 120}, {4, 0, 86400}}},
                                            {3, "c again", {}}}));
}

TEST_F(AlmanacTest, SectionsTheWeekEditorCannotShowArePassedOver)
{
    Apply<_schedule_name>({Name(1, "odd")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    Apply<_schedule_time_section>({Section(1, 7, 0, 10), Section(1, 0, 10, 10),
                                   Section(1, 0, 20, 10), Section(1, 0, 0, 86401),
                                   Section(1, 6, 86399, 86400)},
                                  NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_ADD);
    // Only the last section survives, one second long. The others fail in turn on weekday 7, a
    // start equal to the end, a start after the end, and an end past 86400.
    CSchItemIterator it(1);
    EXPECT_EQ(Read(it), (std::vector<Seen>{{1, "odd", {{6, 86399, 86400}}}}));
}

TEST_F(AlmanacTest, NamesAreCutAtCharacterBoundaries)
{
    // "日程" is six bytes.
    Apply<_schedule_name>({Name(1, "\xE6\x97\xA5\xE7\xA8\x8B")}, NCFG_ITEM_SCHEDULE_NAME,
                          OPERATOR_ADD);
    CSchItemIterator it(1);
    ASSERT_TRUE(it.GetNext());
    struct Case
    {
        // The size includes the terminator. Size 6 leaves five bytes, enough for one three-byte
        // character but not two; size 4 fits one exactly; size 3 leaves two bytes, so the name is
        // empty, yet the call still succeeds.
        int size;
        const char* text;
    };
    for (const Case& c : {Case{255, "\xE6\x97\xA5\xE7\xA8\x8B"}, Case{6, "\xE6\x97\xA5"},
                          Case{4, "\xE6\x97\xA5"}, Case{3, ""}}) {
        SCOPED_TRACE(c.size);
        char buffer[255];
        // Filling with 'x' exposes a missing terminator, which a zeroed buffer would hide.
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_TRUE(it.GetItemName(buffer, c.size));
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(AlmanacTest, IteratorKeepsItsSnapshotAndExportRebuildsTheStore)
{
    Apply<_schedule_name>({Name(1, "before")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    Apply<_schedule_time_section>({Section(1, 1, 1, 2)}, NCFG_ITEM_SCHEDULE_TIME_SECTION,
                                  OPERATOR_ADD);
    // Built before the rename and the delete, so it must still report the old name and section.
    CSchItemIterator old;
    Apply<_schedule_name>({Name(1, "after")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_MODIFY);
    Apply<tuint32>({1}, NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_DELETE);
    EXPECT_EQ(Read(old), (std::vector<Seen>{{1, "before", {{1, 1, 2}}}}));

    Apply<_schedule_time_section>({Section(1, 5, 7, 8)}, NCFG_ITEM_SCHEDULE_TIME_SECTION,
                                  OPERATOR_ADD);
    CConfigPack pack;
    SCHE_GetAllNodeInfo(pack);
    // The filled pack has to outlive the store it came from. TearDown calls SCHE_Quit again
    // afterwards, so a second call must be harmless.
    SCHE_Quit();
    CSchItemIterator cleared;
    EXPECT_FALSE(cleared.HasNext());
    SCHE_UpdateInfo(&pack);
    CSchItemIterator again;
    EXPECT_EQ(Read(again), (std::vector<Seen>{{1, "after", {{5, 7, 8}}}}));
}

// OnAddObserver reads the store from inside the callback, so registration must allow iterators to
// be built at that point.
class Recorder : public CUpdateCfgPack_No_Operator
{
public:
    void OnAddObserver(CCfgObservable_No_Operator*) override
    {
        CSchItemIterator all;
        listedAtAdd = Read(all).size();
    }
    void UpdateCompleted(CCfgObservable_No_Operator*) override { ++updates; }
    // Starts at a count the test never expects, so a callback that never ran can't pass as an
    // empty listing.
    size_t listedAtAdd = 99;
    int updates = 0;
};

TEST_F(AlmanacTest, ObserversHearTheirRegistrationAndEachChange)
{
    Apply<_schedule_name>({Name(1, "a")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    Recorder recorder;
    SCHE_AddObserver(&recorder);
    EXPECT_EQ(recorder.listedAtAdd, 1u);
    Apply<_schedule_name>({Name(2, "b")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    Apply<_schedule_time_section>({Section(2, 0, 0, 1)}, NCFG_ITEM_SCHEDULE_TIME_SECTION,
                                  OPERATOR_ADD);
    EXPECT_EQ(recorder.updates, 2);
    // Nothing changed: no notice.
    Apply<tuint32>({55}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_DELETE);
    CConfigPack other;
    SCHE_UpdateInfo(&other);
    SCHE_UpdateInfo(nullptr);
    EXPECT_EQ(recorder.updates, 2);
    // Must come before the recorder goes out of scope, as the store was given its address. The add
    // that follows proves that notices have stopped.
    SCHE_DeleteObserver(&recorder);
    Apply<_schedule_name>({Name(3, "c")}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    EXPECT_EQ(recorder.updates, 2);
}

// The local weekday now (0 Sunday).
unsigned int Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    return static_cast<unsigned int>(local.tm_wday);
}

// The gate of motion and sensor alarms: whole days decide, so the answer is the same all day;
// a check that straddles midnight is taken again.
TEST_F(AlmanacTest, PresentMomentIsInTheSectionsOfItsWeekday)
{
    Apply<_schedule_name>({Name(1, "today"), Name(2, "other days"), Name(3, "empty"),
                           Name(4, "gone")},
                          NCFG_ITEM_SCHEDULE_NAME, OPERATOR_ADD);
    for (;;) {
        const unsigned int today = Today();
        // Schedule 4 also covers today, so a false answer for it can only come from its deletion.
        std::list<_schedule_time_section> sections = {Section(1, today, 0, 86400),
                                                      Section(4, today, 0, 86400)};
        for (unsigned int day = 0; day < 7; ++day)
            if (day != today)
                sections.push_back(Section(2, day, 0, 86400));
        // A modify replaces the sections, which matters when the loop repeats after midnight. With
        // an add, schedule 2 would keep the earlier days and end up covering all seven, today
        // included.
        Apply(sections, NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_MODIFY);
        Apply<tuint32>({4}, NCFG_ITEM_SCHEDULE_NAME, OPERATOR_DELETE);

        const bool inToday = SCHE_IsInSchedule(1);
        const bool inOtherDays = SCHE_IsInSchedule(2);
        const bool inEmpty = SCHE_IsInSchedule(3);
        const bool inDeleted = SCHE_IsInSchedule(4);
        const bool inUnknown = SCHE_IsInSchedule(77);
        // The answers are collected first and checked only if the weekday is the same before and
        // after.
        if (Today() != today)
            continue;
        EXPECT_TRUE(inToday);
        EXPECT_FALSE(inOtherDays);
        EXPECT_FALSE(inEmpty);
        EXPECT_FALSE(inDeleted);
        EXPECT_FALSE(inUnknown);
        break;
    }
}

} // namespace
