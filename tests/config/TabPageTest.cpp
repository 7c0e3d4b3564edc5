/*
 * Tests how the list of tab views is built, changed, saved and loaded again. Views come from the
 * ini file's PAGE_n groups or, when none is taken from it, from a built-in set of five; packs then
 * add, modify or delete views and set their cells. Tests read the result through CIterator and
 * write it out with SaveAllConfig. The later tests feed damaged files and check which views stay,
 * which values fall back to a default and what the next save writes. Default names come from the
 * language resources, which the fixture loads before a test and releases after it.
 */
#include "ConfigTestSupport.h"

#include "CCfgItem_TabPage.h"
#include "Lexa.h"

#include <cstring>

namespace {

using Item = CCfgItem_TabPage;
using CONFIGPACK_STRUCT::OPERATOR_ADD;
using CONFIGPACK_STRUCT::OPERATOR_DELETE;
using CONFIGPACK_STRUCT::OPERATOR_MODIFY;

// The trailing defaults give the rectangle 0, 0, -1, -1, the one the built-in views carry as well.
// Monitor 0, page state 1 and view state 6 are fixed, and the round trip test looks for them in
// the file.
_tagPage_Item_Info Page(tuint32 id, int type, const char* name, int left = 0, int top = 0,
                        int right = -1, int bottom = -1)
{
    _tagPage_Item_Info record;
    std::memset(&record, 0, sizeof(record));
    record.dwItemID = id;
    record.nPageType = type;
    std::strncpy(record.szItemName, name, sizeof(record.szItemName) - 1);
    record.nPageDisplayState = 1;
    record.nMonitorIndex = 0;
    record.nLeft = left;
    record.nTop = top;
    record.nRight = right;
    record.nBottom = bottom;
    record.dwViewDisplayState = 6;
    return record;
}

_tagPage_Item_Info_Ext Cells(tuint32 id, int count, tuint32 dwell = 0)
{
    _tagPage_Item_Info_Ext record;
    std::memset(&record, 0, sizeof(record));
    record.dwItemID = id;
    record.bySolutionDWell = dwell ? 1 : 0;
    record.dwSolutionDWellID = dwell;
    // The count is stored as given, even beyond the arrays, so that a test can send one that has
    // to be refused; only the filling below stops at MAX_CELLS.
    record.nDivideCount = count;
    for (int k = 0; k < count && k < _tagPage_Item_Info_Ext::MAX_CELLS; ++k) {
        // Four cells give ids 1000 to 1003 and states 0, 256, 0, 256. The 256 does not fit in one
        // byte, so a state narrowed on the way to the file would come back as 0.
        record.dwSubItemID[k] = 1000 + k;
        record.nSubItemState[k] = k % 2 ? 256 : 0;
    }
    return record;
}

// Returns the views in iterator order. The pointers are borrowed from the item, not copies; fetch
// them again after a reload or a delete.
std::vector<Item::CItemInfo*> Views()
{
    std::vector<Item::CItemInfo*> views;
    Item::CIterator it;
    while (it.HasNext())
        views.push_back(it.GetNext());
    return views;
}

Item::CItemInfo* View(tuint32 id)
{
    Item::CIterator it(id);
    return it.HasNext() ? it.GetNext() : nullptr;
}

// Starts at -1 and ignores the result of GetDivideInfo: a view without cells leaves the -1, which
// the tests use as their mark for it.
int CellCount(const Item::CItemInfo* view)
{
    int count = -1;
    view->GetDivideInfo(count);
    return count;
}

class TabPageTest : public ConfigTest
{
protected:
    // The language resources have to be there before any LoadConfig, since the built-in views take
    // their names from them.
    void SetUp() override
    {
        ConfigTest::SetUp();
        // The language files the build lays out beside the program.
        ASSERT_TRUE(LANGUAGE_SRC_Initial(QV_APP_DIR, 1033));
    }
    void TearDown() override
    {
        LANGUAGE_SRC_Quit();
        ConfigTest::TearDown();
    }
    void Apply(const std::function<void(CConfigPack&)>& fill)
    {
        CConfigPack pack;
        fill(pack);
        Manager()->Update(&pack);
    }
};

TEST_F(TabPageTest, WithoutViewsInTheFileTheFiveDefaultViewsAppear)
{
    Manager()->LoadConfig();

    struct Expected
    {
        int type;
        const char* nameKey;
        int pageState;
        int cells; // -1: not a cell view
    };
    const Expected expected[] = {
        {8, "IDCS_FUNCTION_PANEL", 3, -1},
        {1, "IDCS_LIVE_PREVIEW", 2, 9},
        {3, "IDCS_DEVSYN_PLAYBACK_RECORD_TAB", 2, 4},
        {4, "IDCS_ALARM_PREVIEW", 2, 1},
        {5, "IDCS_LOCAL_LOG", 2, -1},
    };
    const std::vector<Item::CItemInfo*> views = Views();
    ASSERT_EQ(5u, views.size());
    // One fresh node id per view, in order; all but the function pane's carry the offset.
    std::vector<tuint32> drawn = {views[0]->m_dwItemID};
    for (size_t i = 1; i < 5; ++i)
        drawn.push_back(views[i]->m_dwItemID - Item::ID_OFFSET_VALUE);
    EXPECT_NE(0u, drawn[0]);
    // With the offset taken off, plain node ids remain; rising strictly, they show that the views
    // were numbered in list order with no id used twice.
    for (size_t i = 1; i < 5; ++i)
        EXPECT_LT(drawn[i - 1], drawn[i]) << i;
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Item::CItemInfo* v = views[i];
        EXPECT_EQ(expected[i].type, v->m_nPageType);
        EXPECT_EQ(LANGUAGE_SRC_GetResourceString(expected[i].nameKey), v->m_strItemName);
        EXPECT_EQ(expected[i].pageState, v->m_nPageDisplayState);
        EXPECT_EQ(2u, v->m_dwViewDisplayState);
        EXPECT_EQ(-1, v->m_nMonitorIndex);
        EXPECT_EQ(std::vector<int>({0, 0, -1, -1}),
                  std::vector<int>({v->m_nLeft, v->m_nTop, v->m_nRight, v->m_nBottom}));
        EXPECT_EQ(expected[i].cells, CellCount(v));
        EXPECT_FALSE(v->IsSolutionDWell());
    }

    Manager()->SaveAllConfig();
    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    EXPECT_EQ(QStringLiteral("5"), ini.value("PAGE_INFO/ItemNumber"));
    // Group numbers follow the list order, so PAGE_2 is the type-3 view and PAGE_4 the log.
    EXPECT_EQ(QStringLiteral("3"), ini.value("PAGE_2/PageType"));
    EXPECT_FALSE(ini.contains("PAGE_2/DivideCount")) << "a type-3 view is saved without cells";
    EXPECT_FALSE(ini.contains("PAGE_4/DivideCount")) << "nor is a log view";
    EXPECT_EQ(QStringLiteral("9"), ini.value("PAGE_1/DivideCount"));

    // The type-3 view had 4 cells in memory before the save; since no DivideCount is written for
    // it, they do not outlive a reload.
    Reload();
    const std::vector<Item::CItemInfo*> again = Views();
    ASSERT_EQ(5u, again.size());
    EXPECT_EQ(-1, CellCount(again[2])) << "the synchronised playback view comes back without cells";
    EXPECT_EQ(9, CellCount(again[1]));
}

TEST_F(TabPageTest, ViewsRoundTripThroughTheFile)
{
    Manager()->LoadConfig();
    // In the first record left holds y 50 and top holds x 100; the far edges are inclusive, 50 +
    // 640 - 1 = 689 and 100 + 480 - 1 = 579.
    Apply([](CConfigPack& p) {
        // A 640 x 480 window at x 100, y 50, as the shell stores it.
        AddBlock<_tagPage_Item_Info>(
            p, 0x20008, OPERATOR_ADD,
            {Page(7000, 1, "大厅 live", 50, 100, 689, 579), Page(7001, 5, "Log")});
        AddBlock<_tagPage_Item_Info_Ext>(p, 0x20009, OPERATOR_MODIFY, {Cells(7000, 4, 33)});
    });
    Manager()->SaveAllConfig();

    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    // Default views take the lowest ids except the function pane, so find the group of 7000.
    QString group;
    // Five default views and the two added ones make seven groups, PAGE_0 to PAGE_6.
    for (int i = 0; i < 7 && group.isEmpty(); ++i)
        if (ini.value(QStringLiteral("PAGE_%1/ItemID").arg(i)) == QLatin1String("7000"))
            group = QStringLiteral("PAGE_%1/").arg(i);
    ASSERT_FALSE(group.isEmpty());
    // Cell ids and states are saved as byte arrays, four bytes to a cell, lowest first: 1000 is
    // 0x3E8 and so starts with E8 03.
    const std::pair<const char*, QString> expected[] = {
        {"PageType", "1"},
        {"ItemName", QString::fromUtf8("大厅 live")},
        {"MonitorIndex", "0"},
        {"PageDisplayState", "1"},
        {"ViewDisplayState", "6"},
        {"rcViewTopWindow_Left", "50"},
        {"rcViewTopWindow_Top", "100"},
        {"rcViewTopWindow_Right", "689"},
        {"rcViewTopWindow_Bottom", "579"},
        {"IsSolutionDWell", "1"},
        {"SolutionDWellID", "33"},
        {"DivideCount", "4"},
        {"SubItemID", LE32Hex({1000, 1001, 1002, 1003})},
        {"SubItemState", LE32Hex({0, 256, 0, 256})},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.second, ini.value(group + e.first)) << e.first;
    EXPECT_EQ(QStringLiteral("7"), ini.value("PAGE_INFO/ItemNumber"));

    Reload();
    const Item::CItemInfo* live = View(7000);
    ASSERT_NE(nullptr, live);
    EXPECT_EQ(std::vector<int>({50, 100, 689, 579}),
              std::vector<int>({live->m_nLeft, live->m_nTop, live->m_nRight, live->m_nBottom}));
    unsigned int dwell = 0;
    EXPECT_TRUE(live->IsSolutionDWell());
    EXPECT_TRUE(live->GetSolutionDWellID(dwell));
    EXPECT_EQ(33u, dwell);
    EXPECT_EQ(4, CellCount(live));
    for (int k = 0; k < 4; ++k) {
        unsigned int id = 0;
        int state = -1;
        EXPECT_TRUE(live->GetItemInfo(k, id, state));
        EXPECT_EQ(1000u + k, id);
        EXPECT_EQ(k % 2 ? 256 : 0, state);
    }
    // Set to 9 beforehand so that the zeros are seen to be written. Index 4 is past the four cells
    // and still returns true, so a true result does not prove that the cell exists.
    unsigned int id = 9;
    int state = 9;
    EXPECT_TRUE(live->GetItemInfo(4, id, state)) << "a cell without entry";
    EXPECT_EQ(0u, id);
    EXPECT_EQ(0, state);
    const Item::CItemInfo* log = View(7001);
    ASSERT_NE(nullptr, log);
    EXPECT_FALSE(log->GetItemInfo(0, id, state));
    EXPECT_FALSE(log->GetDivideInfo(state));
}

TEST_F(TabPageTest, AddModifyDeleteAndCellBlocks)
{
    Apply([](CConfigPack& p) {
        AddBlock<_tagPage_Item_Info>(p, 0x20008, OPERATOR_ADD,
                                     {Page(10, 1, "A"), Page(11, 5, "B")});
    });
    const Item::CItemInfo* a = View(10);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(1, CellCount(a)) << "a new cell view has one cell";

    Apply([](CConfigPack& p) {
        AddBlock<_tagPage_Item_Info>(p, 0x20008, OPERATOR_ADD,
                                     {Page(10, 5, "Again"), Page(0, 1, "Zero")});
        // Sends another type and, below, another monitor on purpose: a modify takes over name and
        // rectangle but leaves both of these as they were.
        _tagPage_Item_Info modify = Page(11, 1, "Renamed", 1, 2, 3, 4);
        modify.nMonitorIndex = 5;
        AddBlock<_tagPage_Item_Info>(p, 0x20008, OPERATOR_MODIFY, {modify, Page(99, 1, "Unknown")});
        // 129 is one more than the 128 cells a view may have. That record is dropped, the one for
        // the unknown id 98 too, and the third still sets 16.
        AddBlock<_tagPage_Item_Info_Ext>(p, 0x20009, OPERATOR_MODIFY,
                                         {Cells(10, 129), Cells(98, 4), Cells(10, 16)});
    });
    ASSERT_EQ(2u, Views().size()) << "neither the existing id nor id 0 was added";
    EXPECT_EQ(QStringLiteral("A"), View(10)->m_strItemName);
    EXPECT_EQ(16, CellCount(View(10))) << "129 cells refused, 16 taken";
    const Item::CItemInfo* b = View(11);
    EXPECT_EQ(QStringLiteral("Renamed"), b->m_strItemName);
    EXPECT_EQ(5, b->m_nPageType) << "modify keeps the type";
    EXPECT_EQ(0, b->m_nMonitorIndex) << "and the monitor";
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4}),
              std::vector<int>({b->m_nLeft, b->m_nTop, b->m_nRight, b->m_nBottom}));

    Apply([](CConfigPack& p) {
        // Deleting goes by the id alone: type 0 and an empty name do not keep view 10 from going,
        // and the unknown id 55 is passed over.
        AddBlock<_tagPage_Item_Info>(p, 0x20008, OPERATOR_DELETE,
                                     {Page(10, 0, ""), Page(55, 0, "")});
    });
    EXPECT_EQ(nullptr, View(10));
    EXPECT_EQ(1u, Views().size());
}

// Fixed: a file whose views all had kinds the program has not (2147483647) loaded them all; none
// could be built, so the main window had no tab and no function panel, and the next save wrote
// them back. They are left out, and with none left the five default views come.
TEST_F(TabPageTest, HugePageValuesGiveTheDefaultViewsAndAreNotWrittenBack)
{
    // The count is huge too, but only three groups exist, so loading has to end with the groups
    // and not run to the count.
    std::string ini = "[PAGE_INFO]\nItemNumber=2147483647\n";
    for (int i = 0; i < 3; ++i)
        ini += "[PAGE_" + std::to_string(i) + "]\nPageType=2147483647\nItemID=" +
               std::to_string(100 + i) + "\nDivideCount=2147483647\nPageDisplayState=2147483647\n"
               "MonitorIndex=-2147483648\nrcViewTopWindow_Left=-2147483648\n"
               "rcViewTopWindow_Right=2147483647\n";
    WriteIni(ini);
    Reload();
    std::vector<int> types;
    for (const Item::CItemInfo* v : Views())
        types.push_back(v->m_nPageType);
    EXPECT_EQ(std::vector<int>({8, 1, 3, 4, 5}), types);
    // The save uses the same group names again, so the default views have to overwrite the huge
    // values left in PAGE_0 to PAGE_2.
    Manager()->SaveAllConfig();
    const QMap<QString, QString> saved = ReadIniWithPython(IniPath());
    EXPECT_EQ(QStringLiteral("5"), saved.value("PAGE_INFO/ItemNumber"));
    const char* const keys[][2] = {{"PAGE_0/PageType", "8"},     {"PAGE_1/PageType", "1"},
                                   {"PAGE_1/DivideCount", "9"},  {"PAGE_1/MonitorIndex", "-1"},
                                   {"PAGE_2/PageType", "3"},     {"PAGE_3/DivideCount", "1"},
                                   {"PAGE_4/PageDisplayState", "2"}};
    for (const auto& key : keys)
        EXPECT_EQ(QLatin1String(key[1]), saved.value(QLatin1String(key[0]))) << key[0];

    // One live view with every value out of range: it stays, each value at its default.
    WriteIni("[PAGE_INFO]\nItemNumber=1\n[PAGE_0]\nPageType=1\nItemID=7\nItemName=Hall\n"
             "DivideCount=2147483647\nIsSolutionDWell=9\nPageDisplayState=-4\n"
             "ViewDisplayState=2\nMonitorIndex=-9\nrcViewTopWindow_Left=10\n"
             "rcViewTopWindow_Top=20\nrcViewTopWindow_Right=99999\nrcViewTopWindow_Bottom=40\n");
    Reload();
    const Item::CItemInfo* hall = View(7);
    ASSERT_NE(nullptr, hall);
    EXPECT_EQ(QStringLiteral("Hall"), hall->m_strItemName);
    // A bad count gives 4 cells, not the 9 of the built-in live view.
    EXPECT_EQ(4, CellCount(hall));
    EXPECT_FALSE(hall->IsSolutionDWell());
    EXPECT_EQ(0, hall->m_nPageDisplayState);
    EXPECT_EQ(2u, hall->m_dwViewDisplayState);
    EXPECT_EQ(-1, hall->m_nMonitorIndex);
    // Only the right edge of 99999 is out of range, yet all four edges go: keeping 10, 20 and 40
    // beside a replaced edge would make up a window that was never saved.
    EXPECT_EQ(std::vector<int>({0, 0, 0, 0}),
              std::vector<int>({hall->m_nLeft, hall->m_nTop, hall->m_nRight, hall->m_nBottom}))
        << "a window the window system cannot place takes the default rectangle";
}

// Fixed: a view count that was negative or no number read no group: the five default views came
// with new ids and the next save wrote them over the saved views. Such a count reads the groups
// present, with a log line; a count of 0 still reads none (the groups of a longer earlier save).
TEST_F(TabPageTest, ADamagedViewCountReadsTheGroupsPresent)
{
    const std::string groups = "[PAGE_0]\nPageType=8\nItemID=40\n[PAGE_1]\nPageType=1\nItemID=41\n"
                               "[PAGE_2]\nPageType=5\nItemID=42\n";
    const std::vector<tuint32> saved = {40, 41, 42};
    struct Case
    {
        const char* count; // nullptr: no count in the file
        bool savedViews;   // else the default views
        bool logged;
    };
    // A count is usable if it reads as a whole number within int: " 3 " passes with its blanks,
    // 3.5 and 99999999999 do not. 2147483647 is a valid number but more than the groups present,
    // so it is logged as well. 0 and a missing count both lead to the default views, without a log
    // line.
    const Case cases[] = {
        {"-5", true, true},
        {"-1", true, true},
        {"-2147483648", true, true},
        {"zz%@", true, true},
        {"3.5", true, true},
        {"", true, true},
        {"99999999999", true, true},
        {"3", true, false},
        {" 3 ", true, false},
        {"2147483647", true, true},
        {"0", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count ? c.count : "(none)");
        std::string ini = groups;
        if (c.count)
            ini += std::string("[PAGE_INFO]\nItemNumber=") + c.count + "\n";
        WriteIni(ini);
        // The capture covers the reload alone, so text from the save further down cannot pass for
        // the log line.
        testing::internal::CaptureStdout();
        Reload();
        const std::string log = testing::internal::GetCapturedStdout();
        std::vector<tuint32> ids;
        std::vector<int> types;
        for (const Item::CItemInfo* v : Views()) {
            ids.push_back(v->m_dwItemID);
            types.push_back(v->m_nPageType);
        }
        if (c.savedViews)
            EXPECT_EQ(saved, ids);
        else
            EXPECT_EQ(std::vector<int>({8, 1, 3, 4, 5}), types) << "the default views";
        EXPECT_EQ(c.logged, log.find("PAGE_") != std::string::npos) << log;
        if (c.savedViews) {
            // Saving repairs the count: whatever stood in the file, 3 is written for the three
            // views.
            Manager()->SaveAllConfig();
            const QMap<QString, QString> written = ReadIniWithPython(IniPath());
            EXPECT_EQ(QStringLiteral("3"), written.value("PAGE_INFO/ItemNumber"));
            EXPECT_EQ(QStringLiteral("41"), written.value("PAGE_1/ItemID"));
        }
    }
}

TEST_F(TabPageTest, DamagedViewGroupsAreSkipped)
{
    struct Case
    {
        const char* name;
        std::string ini;
        // ids and cells run in parallel, one entry for each view left; -1 marks a view without
        // cells.
        std::vector<tuint32> ids;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {"ItemID 0, missing or text",
         "[PAGE_INFO]\nItemNumber=4\n[PAGE_0]\nPageType=5\nItemID=0\n[PAGE_1]\nPageType=5\n"
         "[PAGE_2]\nPageType=5\nItemID=x\n[PAGE_3]\nPageType=5\nItemID=12\n",
         {12},
         {-1}},
        // Fixed: a cell count outside 1 to 128 left the whole view out (the live and alarm
        // preview tabs vanished); the view stays, with the default count.
        {"cell counts outside 1 to 128 take the default",
         "[PAGE_INFO]\nItemNumber=3\n[PAGE_0]\nPageType=1\nItemID=1\nDivideCount=0\n"
         "[PAGE_1]\nPageType=1\nItemID=2\nDivideCount=100000\n[PAGE_2]\nPageType=4\nItemID="
         "3\nDivideCount=2\n",
         {1, 2, 3},
         {4, 4, 2}},
        {"a kind the program has not leaves the view out",
         "[PAGE_INFO]\nItemNumber=3\n[PAGE_0]\nPageType=2147483647\nItemID=1\n"
         "[PAGE_1]\nPageType=6\nItemID=2\n[PAGE_2]\nPageType=8\nItemID=3\n",
         {3},
         {-1}},
        {"count beyond the groups present",
         "[PAGE_INFO]\nItemNumber=2147483647\n[PAGE_0]\nPageType=8\nItemID=6\n",
         {6},
         {-1}},
        {"cell arrays shorter than the cells (checked below)",
         "[PAGE_INFO]\nItemNumber=1\n[PAGE_0]\nPageType=2\nItemID=4\nDivideCount=3\n"
         "SubItemID=@ByteArray(\\t\\0\\0\\0\\x1)\n",
         {4},
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        Reload();
        std::vector<tuint32> ids;
        std::vector<int> cells;
        for (const Item::CItemInfo* v : Views()) {
            ids.push_back(v->m_dwItemID);
            cells.push_back(CellCount(v));
        }
        EXPECT_EQ(c.ids, ids);
        EXPECT_EQ(c.cells, cells);
    }
    // The last file had cells shorter than declared: the stored id, then zeros.
    const Item::CItemInfo* shortCells = View(4);
    // Reads what the last case loaded, so that case has to stay last in the table.
    ASSERT_NE(nullptr, shortCells);
    unsigned int id = 0;
    int state = -1;
    shortCells->GetItemInfo(0, id, state);
    // The array has five bytes for three cells: 9, 0, 0, 0 make the id 9; the stray 1 is no whole
    // id, so cell 1 reads 0, not 1.
    EXPECT_EQ(9u, id);
    EXPECT_EQ(0, state);
    shortCells->GetItemInfo(1, id, state);
    EXPECT_EQ(0u, id);
}

} // namespace
