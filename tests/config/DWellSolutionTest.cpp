/*
 * Tests the table of dwell schemes and channel groups, in which a scheme lists group ids and a
 * group lists channel ids. Packs carry two kinds of blocks, one for the entries and one for their
 * members, and the manager applies them in order. The resulting table is read through the item's
 * iterators, copied into plain entries and compared as a whole. Further tests save the table,
 * inspect the ini file, load it again, and load damaged files to see which entries survive.
 */
#include "ConfigTestSupport.h"

#include "CCfgItem_DWellSolution.h"

#include <cstring>

namespace {

using Item = CCfgItem_DWellSolution;
using CONFIGPACK_STRUCT::OPERATOR_ADD;
using CONFIGPACK_STRUCT::OPERATOR_DELETE;
using CONFIGPACK_STRUCT::OPERATOR_MODIFY;

// Type 1 is a scheme and type 2 a channel group. The record is zeroed first, so copying at most
// one byte less than the field leaves the name terminated, and the reserved bytes are 0.
_tagDWell_Item_Info Info(tuint64 id, const char* name, tint64 seconds, tuint8 type)
{
    _tagDWell_Item_Info record;
    std::memset(&record, 0, sizeof(record));
    record.dwItemID = id;
    std::strncpy(record.szItemName, name, sizeof(record.szItemName) - 1);
    record.nDWellTime = seconds;
    record.byItemType = type;
    return record;
}

// The owner comes first and the member second: Relate(10, 20) puts group 20 into scheme 10.
_tagDWell_Item_Relate Relate(tuint64 id, tuint64 member)
{
    return _tagDWell_Item_Relate{id, member};
}

// Plain copy of an entry, for comparing whole tables. Members are compared as a list, so their
// order and repetitions count.
struct Entry
{
    tuint32 id;
    int type;
    std::string name;
    int seconds;
    std::list<tuint32> members;
    bool operator==(const Entry& o) const
    {
        return id == o.id && type == o.type && name == o.name && seconds == o.seconds &&
               members == o.members;
    }
};

// GoogleTest picks this up by its name and signature, so a failed comparison prints readable
// entries instead of raw bytes.
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << "{" << e.id << ", type " << e.type << ", " << e.name << ", " << e.seconds << "s, [";
    for (tuint32 m : e.members)
        *os << m << " ";
    *os << "]}";
}

// Takes the iterator by value and runs that copy to its end. Works for each of the iterator types
// because they share HasNext and GetNext.
template <typename Iter>
std::vector<Entry> Collect(Iter it)
{
    std::vector<Entry> entries;
    while (it.HasNext()) {
        const Item::CItemInfo info = it.GetNext();
        entries.push_back({info.m_dwItemID, info.m_nItemType, info.m_strItemName.toStdString(),
                           info.m_nDWellTime, info.m_ItemList});
    }
    return entries;
}

// Schemes come first and groups after them, whatever their ids. Expected tables have to be written
// in that order.
std::vector<Entry> All()
{
    std::vector<Entry> all = Collect(Item::CDWellSolutionIter());
    const std::vector<Entry> groups = Collect(Item::CDWellCHGroupIter());
    all.insert(all.end(), groups.begin(), groups.end());
    return all;
}

class DWellSolutionTest : public ConfigTest
{
protected:
    // One scheme 10 holding groups 20 and 21; group 20 holding channels 5, 6, 5.
    void Seed()
    {
        // The entries go in before the block that gives them members, because a member needs an
        // existing owner. Group 20 receives channels 5 and 6, and group 21 stays empty. The
        // notices are cleared at the end so that a test counts only those of its own pack.
        CConfigPack pack;
        AddBlock<_tagDWell_Item_Info>(
            pack, 0x20006, OPERATOR_ADD,
            {Info(10, "Lobby", 30, 1), Info(20, "Doors", 15, 2), Info(21, "Yard", 20, 2)});
        AddBlock<_tagDWell_Item_Relate>(
            pack, 0x20007, OPERATOR_ADD,
            {Relate(10, 20), Relate(10, 21), Relate(20, 5), Relate(20, 6)});
        Manager()->Update(&pack);
        m_Observer.m_Notices.clear();
    }
};

TEST_F(DWellSolutionTest, NewEntryWithoutIdTakesItsMembersFromTheSamePack)
{
    Seed();
    CConfigPack pack;
    // Id 0 asks for a new id. The member records that follow also use 0 as owner, which stands for
    // the entry just created in this pack.
    AddBlock<_tagDWell_Item_Info>(pack, 0x20006, OPERATOR_ADD, {Info(0, "Night", 45, 1)});
    AddBlock<_tagDWell_Item_Relate>(pack, 0x20007, OPERATOR_ADD, {Relate(0, 20), Relate(0, 21)});
    Manager()->Update(&pack);

    const std::vector<Entry> schemes = Collect(Item::CDWellSolutionIter());
    ASSERT_EQ(2u, schemes.size());
    // The new id is not known in advance, so neither is its place in the table: the added scheme
    // is whichever one is not 10.
    const Entry& added = schemes[0].id == 10 ? schemes[1] : schemes[0];
    EXPECT_NE(0u, added.id);
    EXPECT_NE(10u, added.id);
    EXPECT_EQ((Entry{added.id, 1, "Night", 45, {20, 21}}), added);
    // The pack holds two blocks and five... three records, yet one notice is sent, after the whole
    // pack has been applied.
    ASSERT_EQ(1u, m_Observer.m_Notices.size());
    EXPECT_EQ(QStringLiteral("UpdateCompleted"), m_Observer.m_Notices[0].strOperator);
    EXPECT_EQ(QStringLiteral("DWell_Solution"), m_Observer.m_Notices[0].strInfoType);
}

TEST_F(DWellSolutionTest, BlocksApplyInPackOrder)
{
    Seed();
    // Each case fills one pack, which is applied to the seeded table. The notice count depends on
    // whether the pack holds a dwell block, not on whether anything changed: even ignored records
    // give 1.
    struct Case
    {
        const char* name;
        std::function<void(CConfigPack&)> fill;
        std::vector<Entry> expected;
        size_t notices;
    };
    // The seeded entries, reused in the expected tables so that a case spells out only what it
    // changes.
    const Entry lobby{10, 1, "Lobby", 30, {20, 21}};
    const Entry doors{20, 2, "Doors", 15, {5, 6}};
    const Entry yard{21, 2, "Yard", 20, {}};
    const Case cases[] = {
        {"adding a member already there changes nothing",
         [](CConfigPack& p) {
             AddBlock<_tagDWell_Item_Relate>(p, 0x20007, OPERATOR_ADD, {Relate(20, 6)});
         },
         {lobby, doors, yard},
         1},
        {"members are appended in order and deleted",
         [](CConfigPack& p) {
             // The add and the delete are separate blocks of one pack. Both take effect, and they
             // still share a single notice.
             AddBlock<_tagDWell_Item_Relate>(p, 0x20007, OPERATOR_ADD,
                                             {Relate(21, 7), Relate(21, 8)});
             AddBlock<_tagDWell_Item_Relate>(p, 0x20007, OPERATOR_DELETE, {Relate(20, 5)});
         },
         {lobby, {20, 2, "Doors", 15, {6}}, {21, 2, "Yard", 20, {7, 8}}},
         1},
        {"modify with the same values still notifies",
         [](CConfigPack& p) {
             // The record says type 2, but entry 10 stays a scheme: a modify takes over the name
             // and the time, not the type.
             AddBlock<_tagDWell_Item_Info>(p, 0x20006, OPERATOR_MODIFY, {Info(10, "Lobby", 30, 2)});
         },
         {lobby, doors, yard},
         1},
        {"modify keeps type and members; unknown ids are ignored",
         [](CConfigPack& p) {
             // Entry 20 becomes "Gates" with 9 seconds and keeps its type 2 and its members 5 and
             // 6. Id 99 does not exist and must not be created by a modify.
             AddBlock<_tagDWell_Item_Info>(p, 0x20006, OPERATOR_MODIFY,
                                           {Info(20, "Gates", 9, 1), Info(99, "x", 1, 1)});
             AddBlock<_tagDWell_Item_Relate>(p, 0x20007, OPERATOR_DELETE,
                                             {Relate(99, 5), Relate(20, 42)});
         },
         {lobby, {20, 2, "Gates", 9, {5, 6}}, yard},
         1},
        {"deleting a group leaves the id in the schemes that hold it",
         [](CConfigPack& p) {
             // The expected scheme still lists 20 and 21. Code that walks a scheme's members must
             // therefore cope with an id that has no group.
             AddBlock<_tagDWell_Item_Info>(p, 0x20006, OPERATOR_DELETE, {Info(20, "", 0, 2)});
         },
         {lobby, yard},
         1},
        {"an add for an existing id is ignored",
         [](CConfigPack& p) {
             AddBlock<_tagDWell_Item_Info>(p, 0x20006, OPERATOR_ADD, {Info(21, "Other", 1, 1)});
         },
         {lobby, doors, yard},
         1},
        {"an add of an unknown type is refused",
         [](CConfigPack& p) {
             // Neither a scheme nor a group, so there is no list it could be shown in.
             AddBlock<_tagDWell_Item_Info>(p, 0x20006, OPERATOR_ADD, {Info(30, "Odd", 1, 7)});
         },
         {lobby, doors, yard},
         1},
        {"relate add with id 0 and no new id in the pack is ignored",
         [](CConfigPack& p) {
             // Owner 0 has a meaning only after an entry was created in the same pack. The id
             // given out for an earlier pack must not be used here.
             AddBlock<_tagDWell_Item_Relate>(p, 0x20007, OPERATOR_ADD, {Relate(0, 9)});
         },
         {lobby, doors, yard},
         1},
        {"a pack without dwell blocks sends no notice",
         [](CConfigPack& p) { AddBlock<_tagSnap_Frame_Num>(p, 0x20001, OPERATOR_MODIFY, {{5}}); },
         {lobby, doors, yard},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed before Seed, since an add for an existing id is ignored and would not undo what
        // the previous case changed.
        Reload(); // empty table again
        Seed();
        CConfigPack pack;
        c.fill(pack);
        Manager()->Update(&pack);
        EXPECT_EQ(c.expected, All());
        EXPECT_EQ(c.notices, m_Observer.m_Notices.size());
    }
}

TEST_F(DWellSolutionTest, RelateDeleteRemovesOnlyTheFirstOccurrence)
{
    // Repeated members can only come from the file.
    WriteIni("[CH_GROUP_DWELL_INFO]\nItemNumber=1\n[CH_GROUP_DWELL_0]\nItemID=8\nItemNumber=3\n"
             "CHID=@ByteArray(\\x5\\0\\0\\0\\x6\\0\\0\\0\\x5\\0\\0\\0)\n");
    Reload();
    CConfigPack pack;
    // The file gives group 8 the members 5, 6, 5. Removing 5 once leaves 6, 5, so the later
    // occurrence stays in its place. Name and time are not in the file and take the defaults
    // "DWellCHGroup" and 60.
    AddBlock<_tagDWell_Item_Relate>(pack, 0x20007, OPERATOR_DELETE, {Relate(8, 5)});
    Manager()->Update(&pack);
    EXPECT_EQ((std::vector<Entry>{{8, 2, "DWellCHGroup", 60, {6, 5}}}), All());
}

TEST_F(DWellSolutionTest, IteratorsChooseByTypeAndCopyTheirEntries)
{
    Seed();
    // An id of the wrong type yields nothing from the typed iterators, while CDWellIter finds both
    // types by id.
    EXPECT_FALSE(Item::CDWellSolutionIter(20).HasNext()) << "20 is a channel group";
    EXPECT_FALSE(Item::CDWellCHGroupIter(10).HasNext()) << "10 is a scheme";
    EXPECT_EQ(1u, Collect(Item::CDWellCHGroupIter(20)).size());
    EXPECT_EQ(1u, Collect(Item::CDWellIter(20)).size());
    EXPECT_EQ(1u, Collect(Item::CDWellIter(10)).size());
    EXPECT_FALSE(Item::CDWellIter(77).HasNext());

    // Created before the delete and read after it, so its two entries can only come from its own
    // copies.
    Item::CDWellCHGroupIter held;
    CConfigPack pack;
    AddBlock<_tagDWell_Item_Info>(pack, 0x20006, OPERATOR_DELETE,
                                  {Info(20, "", 0, 2), Info(21, "", 0, 2)});
    Manager()->Update(&pack);
    EXPECT_EQ(2u, Collect(held).size()) << "an iterator keeps its copies";

    QDomDocument doc;
    // The item offers no document: the call returns false and leaves the one passed in untouched.
    EXPECT_FALSE(ItemBase(256)->GetItemInfo(doc));
    EXPECT_TRUE(doc.isNull());
}

TEST_F(DWellSolutionTest, RecordConversionCutsTheNameToFitWithItsTerminator)
{
    Item::CItemInfo info;
    // Lies above the signed 32-bit range, to show that the id reaches the record unchanged.
    info.m_dwItemID = 0x80000001u;
    info.m_nItemType = DWELL_ITEM_TYPE_GROUP;
    info.m_strItemName = QString(30, QChar(0x95E8)); // 90 bytes of UTF-8
    info.m_nDWellTime = -5;
    const _tagDWell_Item_Info record = info;
    EXPECT_EQ(0x80000001u, record.dwItemID);
    EXPECT_EQ(-5, record.nDWellTime);
    EXPECT_EQ(2, record.byItemType);
    EXPECT_EQ('\0', record.szItemName[63]);
    // The name field has 64 bytes, of which 63 are left for text. At 3 bytes a character, 21 of
    // the 30 fit exactly, and no character is split.
    EXPECT_EQ(QString(21, QChar(0x95E8)), QString::fromUtf8(record.szItemName));
    for (tuint8 b : record.byReserved)
        EXPECT_EQ(0, b);
}

TEST_F(DWellSolutionTest, SaveAndLoadRoundTripThroughTheFile)
{
    CConfigPack pack;
    // The values are chosen to strain the file format: a name outside ASCII, a name with a
    // semicolon, an equals sign and quotes, a scheme without members, and an id above the signed
    // range.
    AddBlock<_tagDWell_Item_Info>(pack, 0x20006, OPERATOR_ADD,
                                  {Info(10, "前门", 30, 1), Info(11, "Empty", 60, 1),
                                   Info(0xFFFFFFF0u, "High", 15, 2),
                                   Info(20, "a;b=c \"q\"", 20, 2)});
    AddBlock<_tagDWell_Item_Relate>(
        pack, 0x20007, OPERATOR_ADD,
        {Relate(10, 20), Relate(10, 0xFFFFFFF0u), Relate(20, 0x01020304)});
    Manager()->Update(&pack);
    const std::vector<Entry> before = All();
    ASSERT_TRUE(Manager()->SaveAllConfig());

    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    // Sections are numbered by position, not by id. Group 20 comes before 0xFFFFFFF0 although it
    // was added later. That large id is 16 below 2 to the power of 32, which is why it reads as
    // -16 when signed.
    const std::pair<const char*, QString> expected[] = {
        {"SCHEME_DWELL__INFO/ItemNumber", "2"},
        {"SCHEME_DWELL_0/ItemID", "10"},
        {"SCHEME_DWELL_0/ItemName", QString::fromUtf8("前门")},
        {"SCHEME_DWELL_0/DWellTime", "30"},
        {"SCHEME_DWELL_0/ItemNumber", "2"},
        {"SCHEME_DWELL_0/CHGROUPID", LE32Hex({20, 0xFFFFFFF0u})},
        {"SCHEME_DWELL_1/ItemID", "11"},
        {"SCHEME_DWELL_1/ItemNumber", "0"},
        {"CH_GROUP_DWELL_INFO/ItemNumber", "2"},
        {"CH_GROUP_DWELL_0/ItemID", "20"},
        {"CH_GROUP_DWELL_0/ItemName", "a;b=c \"q\""},
        {"CH_GROUP_DWELL_0/CHID", LE32Hex({0x01020304})},
        {"CH_GROUP_DWELL_1/ItemID", "-16"}, // group ids are written as signed numbers
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.second, ini.value(e.first)) << e.first;
    EXPECT_FALSE(ini.contains("SCHEME_DWELL_1/CHGROUPID")) << "no members, no key";

    Reload();
    // The load has to turn -16 back into 0xFFFFFFF0, both for the group itself and for scheme 10,
    // which refers to it.
    EXPECT_EQ(before, All());
}

TEST_F(DWellSolutionTest, ShorterSaveLeavesOldGroupsThatLoadIgnores)
{
    CConfigPack pack;
    AddBlock<_tagDWell_Item_Info>(pack, 0x20006, OPERATOR_ADD,
                                  {Info(1, "a", 1, 1), Info(2, "b", 1, 1), Info(3, "c", 1, 1),
                                   Info(4, "d", 1, 1), Info(5, "e", 1, 1)});
    Manager()->Update(&pack);
    Manager()->SaveAllConfig();
    CConfigPack removal;
    // Schemes 2, 3 and 5 remain and are written to sections 0 to 2. Sections 3 and 4 are not
    // rewritten and still hold ids 4 and 5 from the first save.
    AddBlock<_tagDWell_Item_Info>(removal, 0x20006, OPERATOR_DELETE,
                                  {Info(1, "", 0, 1), Info(4, "", 0, 1)});
    Manager()->Update(&removal);
    Manager()->SaveAllConfig();

    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    EXPECT_EQ(QStringLiteral("3"), ini.value("SCHEME_DWELL__INFO/ItemNumber"));
    EXPECT_EQ(QStringLiteral("4"), ini.value("SCHEME_DWELL_3/ItemID"));
    EXPECT_EQ(QStringLiteral("5"), ini.value("SCHEME_DWELL_4/ItemID"));
    Reload();
    // The count of 3 ends the reading before the leftover sections. Without that bound the deleted
    // scheme 4 would come back.
    EXPECT_EQ(3u, Collect(Item::CDWellSolutionIter()).size());
}

TEST_F(DWellSolutionTest, DamagedGroupsAreSkippedAndTheRestLoads)
{
    // Sections are tried by index, and one without a usable id is passed over: with a count of 4
    // and three bad sections, the entry in section 3 still loads. Absent names and times take
    // defaults. A member array of 10 bytes gives two whole ids even though its count says 1, while
    // a count of 0 leaves the array unread.
    struct Case
    {
        const char* name;
        std::string ini;
        std::vector<Entry> expected;
    };
    // The entry counts need care at both ends. A huge one must not lead to a walk over billions of
    // absent sections, and a negative or unreadable one is not taken as zero: sections that are
    // present are still read.
    const Case cases[] = {
        {"ItemID missing, unparsable or 0",
         "[SCHEME_DWELL__INFO]\nItemNumber=4\n"
         "[SCHEME_DWELL_0]\nItemName=NoId\n"
         "[SCHEME_DWELL_1]\nItemID=abc\n"
         "[SCHEME_DWELL_2]\nItemID=0\n"
         "[SCHEME_DWELL_3]\nItemID=7\nItemName=Good\n",
         {{7, 1, "Good", 60, {}}}},
        {"count larger than the groups present",
         "[SCHEME_DWELL__INFO]\nItemNumber=2147483647\n[SCHEME_DWELL_0]\nItemID=3\n",
         {{3, 1, "DWellSolution", 60, {}}}},
        {"members by whole 4 bytes; count only says whether to read",
         "[CH_GROUP_DWELL_INFO]\nItemNumber=2\n"
         "[CH_GROUP_DWELL_0]\nItemID=8\nItemNumber=1\nCHID=@ByteArray("
         "\\x1\\0\\0\\0\\x2\\0\\0\\0\\x3\\0)\n"
         "[CH_GROUP_DWELL_1]\nItemID=9\nItemNumber=0\nCHID=@ByteArray(\\x1\\0\\0\\0)\n",
         {{8, 2, "DWellCHGroup", 60, {1, 2}}, {9, 2, "DWellCHGroup", 60, {}}}},
        {"members stored as plain text or too short",
         "[CH_GROUP_DWELL_INFO]\nItemNumber=2\n"
         "[CH_GROUP_DWELL_0]\nItemID=8\nItemNumber=3\nCHID=1, 2, 3\n"
         "[CH_GROUP_DWELL_1]\nItemID=9\nItemNumber=3\nCHID=@ByteArray(\\x1)\n",
         {{8, 2, "DWellCHGroup", 60, {}}, {9, 2, "DWellCHGroup", 60, {}}}},
        {"a duplicate id keeps the first",
         "[SCHEME_DWELL__INFO]\nItemNumber=2\n"
         "[SCHEME_DWELL_0]\nItemID=4\nItemName=First\n[SCHEME_DWELL_1]\nItemID=4\nItemName="
         "Second\n",
         {{4, 1, "First", 60, {}}}},
        {"negative count and broken counts",
         "[SCHEME_DWELL__INFO]\nItemNumber=-3\n[CH_GROUP_DWELL_INFO]\nItemNumber=x\n",
         {}},
        // Fixed: such counts read no group, and the next save dropped them all.
        {"negative and broken counts read the groups present",
         "[SCHEME_DWELL__INFO]\nItemNumber=-3\n[SCHEME_DWELL_0]\nItemID=7\n"
         "[CH_GROUP_DWELL_INFO]\nItemNumber=x\n[CH_GROUP_DWELL_0]\nItemID=8\n"
         "[CH_GROUP_DWELL_1]\nItemID=9\n",
         {{7, 1, "DWellSolution", 60, {}},
          {8, 2, "DWellCHGroup", 60, {}},
          {9, 2, "DWellCHGroup", 60, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written first and then loaded by a fresh manager, so each case sees its own
        // text and nothing of the case before.
        WriteIni(c.ini);
        Reload();
        EXPECT_EQ(c.expected, All());
    }
}

} // namespace
