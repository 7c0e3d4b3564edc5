// The start-up load: which tables are read in which order, under which item ids and in which
// block shapes, on fixture databases filled through the sqlite3 shell.
#include "CAreaInfoTable.h"
#include "CDatabaseManager.h"
#include "CDeviceChStreamTable.h"
#include "CDeviceChlsTable.h"
#include "CDeviceNodeTable.h"
#include "CDeviceSensorTable.h"
#include "CMDUServersTable.h"
#include "CMSUServersTable.h"
#include "CMapInfoTable.h"
#include "COtherServersTable.h"
#include "CPartitionGroupTable.h"
#include "CSchNameTable.h"
#include "CSchTimeSceTable.h"
#include "CScheduleTable.h"
#include "CStorageChannelTable.h"
#include "CUserInfoTable.h"
#include "CUserRightTable.h"
#include "DbTestSupport.h"

#include <functional>
#include <memory>

using namespace CONFIGPACK_STRUCT;

namespace {

// Keeps a copy of every pack the manager hands out.
class CPackRecorder : public CSyncObserver<CConfigPack*>
{
public:
    // Detaching happens in the destructor body, while the two vectors that Update writes to still
    // exist.
    ~CPackRecorder() override { DetachFromAll(); }
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        // Both vectors grow together, so m_attribs[i] belongs to m_packs[i]. The recorder owns its
        // copies, and the checks do not depend on how long the manager keeps a pack.
        m_attribs.push_back(pack->GetConfigPackAttrib());
        m_packs.emplace_back(pack->GetSelfCopy());
    }
    std::vector<std::unique_ptr<CConfigPack>> m_packs;
    std::vector<CONFIG_PACK_ATTRIB> m_attribs;
};

class LoadTest : public DbTest
{
protected:
    // The base set-up has to run first because it creates the file and fills in m_strDbPath. The
    // manager is prepared but not started here, so that each test can put its rows into the
    // database before the load reads them.
    void SetUp() override
    {
        DbTest::SetUp();
        m_Manager.Initial(4609, QString::fromStdString(m_strDbPath));
        m_Manager.SetWorkerPeriod(1);
        m_Manager.AddObserver(&m_Recorder);
    }
    // Undoes the set-up in reverse: the manager is stopped before its observer goes, and the
    // database directory is deleted last. Some tests call the load methods directly and never
    // start the manager, so Stop also has to cope with a manager that is not running.
    void TearDown() override
    {
        m_Manager.Stop();
        m_Manager.DeleteObserver(&m_Recorder);
        DbTest::TearDown();
    }

    // The tests that need alarm triggers run this statement on their own copy before inserting
    // rows.
    const char* kTriggerTable =
        "CREATE TABLE T_ALARM_TRIGGER(INDEX_ID long NOT NULL, ADU_NODE_ID long NOT NULL, NODE_ID "
        "long NOT NULL, ALARM_TYPE BYTE NOT NULL, TRIGGER_TYPE long NOT NULL, TRIGGER_INFO_1 long, "
        "TRIGGER_INFO_2 long );";

    // Members are destroyed in reverse order, so the recorder goes before the manager that
    // notifies it. That is why TearDown removes the observer explicitly.
    CDatabaseManager m_Manager;
    CPackRecorder m_Recorder;
};

// One small data set touches all the loaded tables, and the single resulting pack is compared
// block by block. Several rows are there to be grouped, reordered or left out, so changing a row
// usually means changing the expected list as well.
TEST_F(LoadTest, EveryTableLoadsInOrderInItsBlockShape)
{
    // The alarm triggers alternate between servers 2, 3 and 2 to show the grouping. Schedule 99
    // has a time section but no name, schedule 32 a name but no section, and the area tree lists a
    // child between two roots.
    Shell(std::string(kTriggerTable) +
          "INSERT INTO T_VIEW_AREA_INFO VALUES (0, 5, 'north'), (0, 6, 'south');"
          "INSERT INTO T_DISPATCH_SERVERS VALUES (11, 'local', '', 4609, '', '10.1.1.1', 8000, 0);"
          "INSERT INTO T_STORAGE_SERVERS VALUES (12, 'store', '', 11, 11);"
          "INSERT INTO T_OTHER_SERVERS VALUES (2, 'AlarmServer', '', 11, 11, 0),"
          "  (13, 'emap', '', 10, 11, 0), (3, 'second alarm', '', 11, 11, 0);"
          "INSERT INTO T_ALARM_TRIGGER VALUES (1, 2, 100, 1, 1, 0, 0), (2, 3, 100, 1, 1, 0, 0),"
          "  (3, 2, 101, 1, 1, 0, 0);"
          "INSERT INTO T_DEVICE_NODE VALUES (20, '10.0.0.9', 6036, 'dvr', 2, 'admin', 'pw', 257, "
          "4, 1),"
          "  (21, 'cam', 80, 'ipc', 1, 'admin', 'pw', 258, 1, 1);"
          "INSERT INTO T_DEVICE_CHLS_INFO VALUES (100, 1, 20, 2, 'ch1', 1, 2, 1, 2),"
          "  (101, 2, 20, 2, 'ch2', 1, 2, 1, 2), (102, 1, 21, 1, 'ch', 1, 1, 1, 1);"
          "INSERT INTO T_CHL_STREAM_INFO VALUES (100, '<ITEM RES=\"D1\" RATE=\"25\"/>');"
          "INSERT INTO T_DEVICE_SENSOR_INFO VALUES (200, 1, 20, 1, 'door');"
          "INSERT INTO T_MAP_INFO VALUES (1, 50, 11), (2, 51, 11);"
          "INSERT INTO T_SCHEDULE_NAME VALUES (31, '7X24'), (32, 'empty');"
          "INSERT INTO T_SCHEDULE_INFO VALUES (31, 0, 0, 0, 86400, 0), (31, 0, 1, 0, 86400, 0),"
          "  (99, 0, 2, 0, 86400, 0);"
          "INSERT INTO T_RECORD_SCHEDULE_INFO VALUES (100, 31), (101, 31), (102, 31);"
          "INSERT INTO T_MOTION_SCHEDULE_INFO VALUES (100, 31);"
          "INSERT INTO T_DISPTCH_TREE VALUES (11, 20), (11, 21);"
          "INSERT INTO T_PARTITION_GROUP_INFO VALUES (12, 1, "
          "'{0A0B0C0D-0001-0002-0304-050607080910}', 1);"
          "INSERT INTO T_STORAGE_CHANNEL VALUES (100, 12, 1);"
          "INSERT INTO T_AREA_TREE VALUES (0, 5), (5, 20), (0, 6);"
          "INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (1, 'admin', 'h', 5),"
          "  (2, 'op', 'h', 1);"
          "INSERT INTO T_USER_RIGHT_INFO VALUES (2, 100, 4294967295, 1);");

    // The recorder is checked right after Start without waiting, so the load has to hand out its
    // pack before Start returns. All tables have to arrive in that one pack.
    ASSERT_TRUE(m_Manager.Start());
    ASSERT_EQ(m_Recorder.m_packs.size(), 1u);
    EXPECT_EQ(m_Recorder.m_attribs[0], CONFIG_PACK_ATTRIB_START_LOAD);
    const CConfigPack& pack = *m_Recorder.m_packs[0];

    // The order of the entries is part of the check. Triggers come in one block per alarm server,
    // here two records and then one. Items 771, 521 and 525 come one record to a block, so three
    // recording rows give three blocks. Item 519 counts two records although three sections were
    // inserted, because the section of the unnamed schedule 99 is not loaded.
    const std::vector<BlockShape> expected = {
        {524, 2, 2, 72, 0},   {516, 1, 2, 1816, 0}, {515, 1, 2, 1764, 0}, {517, 3, 2, 1760, 0},
        {513, 2, 2, 276, 0},  {514, 3, 2, 96, 0},   {527, 1, 2, 260, 0},  {526, 1, 2, 92, 0},
        {518, 2, 2, 24, 0},   {1539, 2, 2, 48, 0},  {1539, 1, 2, 48, 0},  {520, 2, 2, 260, 0},
        {519, 2, 2, 48, 0},   {771, 1, 2, 8, 0},    {771, 1, 2, 8, 0},    {771, 1, 2, 8, 0},
        {1537, 1, 2, 8, 0},   {521, 1, 2, 16, 0},   {521, 1, 2, 16, 0},   {770, 1, 2, 36, 0},
        {522, 1, 2, 24, 0},   {525, 1, 2, 16, 0},   {525, 1, 2, 16, 0},   {525, 1, 2, 16, 0},
        {1281, 2, 2, 520, 0}, {1282, 1, 2, 24, 0},
    };
    EXPECT_EQ(Shapes(pack), expected);

    // Each alarm server gets its own triggers only.
    const std::vector<_alarm_trigger_info> triggers = Records<_alarm_trigger_info>(pack, 1539);
    // The rows were inserted for servers 2, 3 and 2; grouping by server turns that into 2, 2 and
    // 3.
    ASSERT_EQ(triggers.size(), 3u);
    EXPECT_EQ(static_cast<tuint64>(triggers[0].aduNodeID), 2u);
    EXPECT_EQ(static_cast<tuint64>(triggers[1].aduNodeID), 2u);
    EXPECT_EQ(static_cast<tuint64>(triggers[2].aduNodeID), 3u);

    const std::vector<_ncfg_transfer_info> transfer = Records<_ncfg_transfer_info>(pack, 516);
    EXPECT_EQ(transfer[0].port, 8000);
    EXPECT_EQ(transfer[0].addressCount, 0);

    const std::vector<_partition_group> groups = Records<_partition_group>(pack, 770);
    // The digits of the stored text are hexadecimal, so the closing "10" is the byte 0x10. The
    // fourth group, 0304, supplies the first two bytes of the array and the last group the other
    // six.
    const GUID partition = {0x0A0B0C0D, 1, 2, {3, 4, 5, 6, 7, 8, 9, 0x10}};
    EXPECT_TRUE(groups[0].partitionGUID == partition);

    const std::vector<_node_access_rights> rights = Records<_node_access_rights>(pack, 1282);
    // The mask is stored in two columns of 32 bits: 4294967295 fills the low half and the 1
    // becomes bit 32, which together make 0x1FFFFFFFF.
    EXPECT_EQ(static_cast<tuint64>(rights[0].rightMask), 0x1FFFFFFFFULL);

    const std::vector<_ncfg_disptch_device_info> tree =
        Records<_ncfg_disptch_device_info>(pack, 525);
    // The link from 5 to 20 was inserted second but comes third, because the roots 5 and 6 go
    // before it.
    EXPECT_EQ(static_cast<tuint64>(tree[2].nodeID), 20u);
    EXPECT_EQ(static_cast<tuint64>(tree[2].parentID), 5u);
}

// Each record as hexadecimal text, so a difference shows where it lies.
template <class Record>
std::vector<std::string> Hex(const std::vector<Record>& records)
{
    std::vector<std::string> out;
    for (const Record& record : records) {
        // The whole record is dumped, including bytes after the end of a text and any padding. Two
        // records are therefore equal only if their unused bytes match too.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&record);
        std::string text;
        for (size_t i = 0; i < sizeof(Record); ++i) {
            static const char digits[] = "0123456789abcdef";
            text += digits[p[i] >> 4];
            text += digits[p[i] & 15];
        }
        out.push_back(text);
    }
    return out;
}

// A filter for every row (mask 0); row items keep their mask in 32 or in 64 bits.
template <class Item>
auto SetMaskZero(Item& item, int) -> decltype(item.m_dwMask = 0, void())
{
    // This overload exists only for items with an m_dwMask member. Every passes the literal 0,
    // which is an int and matches exactly here, so this version wins whenever it is available.
    item.m_dwMask = 0;
}
// The fallback for items without m_dwMask: the argument has to be converted from int to long,
// which makes this the weaker match and keeps the call unambiguous.
template <class Item>
void SetMaskZero(Item& item, long)
{
    item.m_ullMask = 0;
}
template <class Item>
Item Every()
{
    // The mask is set explicitly because it decides which columns the query filters on; with no
    // bit set, the other fields of the item do not restrict the rows.
    Item item;
    SetMaskZero(item, 0);
    return item;
}

// Every row of a table queried through its table class, each converted by its row item.
template <class Record, class Item, class Table, class Convert>
std::vector<std::string> Converted(Table&& table, Item all, Convert convert)
{
    // The rows are converted in the order the query returns them and are not sorted, so a
    // comparison with the loaded records also checks their order.
    std::list<Item> rows;
    table.QueryRecord(all, rows);
    std::vector<Record> records;
    for (const Item& row : rows)
        records.push_back(convert(row));
    return Hex(records);
}

// For row items that convert to their record through a cast. The table may be a temporary or, as
// with the schedules, a named object that was configured beforehand.
template <class Record, class Item, class Table>
std::vector<std::string> Cast(Table&& table, Item all)
{
    return Converted<Record>(std::forward<Table>(table), all,
                             [](const Item& row) { return static_cast<Record>(row); });
}

// For the server tables, whose row items fill an existing record instead. The record starts as
// zeros, so that bytes ConvertToStruct does not write have a defined value in the byte comparison.
template <class Record, class Item, class Table>
std::vector<std::string> Server(Table&& table, Item all)
{
    return Converted<Record>(std::forward<Table>(table), all, [](const Item& row) {
        Record record = Zeroed<Record>();
        row.ConvertToStruct(record);
        return record;
    });
}

// The load reads the same bytes as the row items hold: texts cut to their fields at the same
// byte, the same replacement of broken UTF-8, numbers cut to the same width.
TEST_F(LoadTest, LoadedRecordsAreTheRowItemsConverted)
{
    const std::string han = "\xe9\x80\x9a"; // one character, three bytes
    std::string straddle63 = "a", straddle251 = "ab", fits63, emoji = "ab";
    // The lengths are chosen so that cuts fall inside a character. straddle63 has 1 + 21 * 3 = 64
    // bytes, so a cut after 63 splits its last character, while fits63 has exactly 63 and stays
    // whole. straddle251 has 2 + 84 * 3 = 254 bytes, and a cut after 252 or 253 splits its last
    // character. emoji has 2 + 16 * 4 = 66 bytes, and a cut after 63 leaves one byte of the last
    // character.
    for (int i = 0; i < 21; ++i)
        straddle63 += han, fits63 += han;
    for (int i = 0; i < 84; ++i)
        straddle251 += han;
    for (int i = 0; i < 16; ++i)
        emoji += "\xf0\x9f\x98\x80";
    // These are SQL expressions, not plain values, so they carry their own quotes. That allows
    // NULL, numbers in text columns and casts from raw bytes, which no quoted literal could hold.
    const std::vector<std::string> texts = {
        "'ch 1'", "''", "NULL", "'it''s 100%1'", "'" + std::string(63, 'a') + "'",
        "'" + std::string(64, 'b') + "'", "'" + std::string(300, 'c') + "'",
        "'" + straddle63 + "'", "'" + fits63 + "'", "'" + straddle251 + "'", "'" + emoji + "'",
        "CAST(X'41FF42' AS TEXT)",   // a byte that is never UTF-8
        "CAST(X'41E282' AS TEXT)",   // a sequence cut short
        "CAST(X'C0AF41' AS TEXT)",   // an overlong form
        "CAST(X'EDA08041' AS TEXT)", // a surrogate
        "CAST(X'EFBFBF41' AS TEXT)", // a noncharacter
        "CAST(X'EFBBBF41' AS TEXT)", // a byte order mark
        "CAST(X'41004200' AS TEXT)", // a zero inside
        "CAST(X'E9' AS TEXT)",       // Latin-1
        "12345", "4.5"};
    // The values test narrowing, signs and type conversion. For example, 4294967301 is 2^32 + 5
    // and keeps 5 in 32 bits, 70000 keeps 4464 in 16 bits, and 256 keeps 0 in 8 bits.
    const std::vector<std::string> numbers = {"7", "-1", "4294967301", "70000", "3.7", "'x7'",
                                              "65535", "NULL", "255", "256"};
    std::string sql;
    for (size_t k = 0; k < texts.size(); ++k) {
        // Row k gets the id k + 1 in every table that has an id of its own. Sharing ids also gives
        // each time section a schedule name, without which it would not be loaded.
        const std::string id = std::to_string(k + 1), t = texts[k];
        const std::string n = numbers[k % numbers.size()];
        // The offset of 3 gives neighbouring number columns different values, so swapped columns
        // show up. For k = 0, n is 7 and m is 70000.
        const std::string m = numbers[(k + 3) % numbers.size()];
        sql += "INSERT INTO T_VIEW_AREA_INFO VALUES (" + n + ", " + id + ", " + t + ");";
        sql += "INSERT INTO T_DISPATCH_SERVERS VALUES (" + id + ", " + t + ", " + t + ", " + n +
               ", " + t + ", " + t + ", " + m + ", " + n + ");";
        sql += "INSERT INTO T_STORAGE_SERVERS VALUES (" + id + ", " + t + ", " + t + ", " + n +
               ", " + m + ");";
        sql += "INSERT INTO T_OTHER_SERVERS VALUES (" + id + ", " + t + ", " + t + ", " + n +
               ", " + m + ", " + n + ");";
        sql += "INSERT INTO T_DEVICE_NODE VALUES (" + id + ", " + t + ", " + n + ", " + t + ", " +
               m + ", " + t + ", " + t + ", " + n + ", " + m + ", " + n + ");";
        sql += "INSERT INTO T_DEVICE_CHLS_INFO VALUES (" + id + ", " + n + ", " + m + ", " + n +
               ", " + t + ", " + m + ", " + n + ", " + m + ", " + n + ");";
        sql += "INSERT INTO T_CHL_STREAM_INFO VALUES (" + id + ", " + t + ");";
        sql += "INSERT INTO T_DEVICE_SENSOR_INFO VALUES (" + id + ", " + n + ", " + m + ", " + n +
               ", " + t + ");";
        sql += "INSERT INTO T_MAP_INFO VALUES (" + id + ", " + n + ", " + m + ");";
        sql += "INSERT INTO T_SCHEDULE_NAME VALUES (" + id + ", " + t + ");";
        sql += "INSERT INTO T_SCHEDULE_INFO VALUES (" + id + ", " + n + ", " + m + ", " + n +
               ", " + m + ", " + n + ");";
        sql += "INSERT INTO T_RECORD_SCHEDULE_INFO VALUES (" + id + ", " + n + ");";
        sql += "INSERT INTO T_STORAGE_CHANNEL VALUES (" + id + ", " + n + ", " + m + ");";
        sql += "INSERT INTO T_PARTITION_GROUP_INFO VALUES (" + id + ", " + n + ", " + t + ", " +
               m + ");";
        sql += "INSERT INTO T_USER_INFO VALUES (" + id + ", " + n + ", " + t + ", " + t + ", " +
               m + ", " + n + ", " + t + ", " + t + ", " + t + ", " + t + ", " + m + ", " + n +
               ", " + m + ", " + n + ", " + m + ", " + n + ");";
        sql += "INSERT INTO T_USER_RIGHT_INFO VALUES (" + id + ", " + n + ", " + m + ", " + n +
               ");";
    }
    // The shell sends its errors to the same output, and inserts print nothing, so empty output
    // means that every row was accepted.
    ASSERT_EQ(Shell(sql), "");

    ASSERT_TRUE(m_Manager.Start());
    ASSERT_EQ(m_Recorder.m_packs.size(), 1u);
    const CConfigPack& pack = *m_Recorder.m_packs[0];

    // This table class has to be told by item id which schedule table to read, here the recording
    // one. It therefore needs a named object, where the other cases can use temporaries.
    CScheduleTable recordSchedules(m_Connect);
    recordSchedules.SetTableName(771);
    // The loaded side is computed while the array is built. The expected side is a function that
    // runs its query only inside the loop, where the trace names the item a failure belongs to.
    struct Case
    {
        tuint32 itemId;
        std::vector<std::string> loaded;
        std::function<std::vector<std::string>()> expected;
    };
    // The lambdas capture by reference and run before the test ends, so recordSchedules and the
    // fixture are still alive. Alarm triggers, motion schedules and the two trees have no case
    // because this test inserts no rows for them.
    const Case cases[] = {
        {524, Hex(Records<_ncfg_area_info>(pack, 524)),
         [&] { return Cast<_ncfg_area_info>(CAreaInfoTable(m_Connect), Every<CAreaInfoItem>()); }},
        {516, Hex(Records<_ncfg_transfer_info>(pack, 516)),
         [&] {
             return Server<_ncfg_transfer_info>(CMDUServersTable(m_Connect),
                                                Every<CMDUServersItem>());
         }},
        {515, Hex(Records<_ncfg_storage_info>(pack, 515)),
         [&] {
             return Server<_ncfg_storage_info>(CMSUServersTable(m_Connect),
                                               Every<CMSUServersItem>());
         }},
        {517, Hex(Records<_ncfg_other_server_info>(pack, 517)),
         [&] {
             return Server<_ncfg_other_server_info>(COtherServersTable(m_Connect),
                                                    Every<COtherServersItem>());
         }},
        {513, Hex(Records<_ncfg_device_info>(pack, 513)),
         [&] {
             return Cast<_ncfg_device_info>(CDeviceNodeTable(m_Connect), Every<CDeviceNodeItem>());
         }},
        {514, Hex(Records<_ncfg_device_ch_info>(pack, 514)),
         [&] {
             return Cast<_ncfg_device_ch_info>(CDeviceChlsTable(m_Connect),
                                               Every<CDeviceChlsItem>());
         }},
        {527, Hex(Records<_ncfg_ch_stream_info>(pack, 527)),
         [&] {
             return Cast<_ncfg_ch_stream_info>(CDeviceChStreamTable(m_Connect),
                                               Every<CDeviceChStreamItem>());
         }},
        {526, Hex(Records<_ncfg_device_sensor_info>(pack, 526)),
         [&] {
             return Cast<_ncfg_device_sensor_info>(CDeviceSensorTable(m_Connect),
                                                   Every<CDeviceSensorItem>());
         }},
        {518, Hex(Records<_ncfg_id_map_info>(pack, 518)),
         [&] { return Cast<_ncfg_id_map_info>(CMapInfoTable(m_Connect), Every<CMapInfoItem>()); }},
        {520, Hex(Records<_schedule_name>(pack, 520)),
         [&] { return Cast<_schedule_name>(CSchNameTable(m_Connect), Every<CSchNameItem>()); }},
        {519, Hex(Records<_schedule_time_section>(pack, 519)),
         [&] { return Cast<_schedule_time_section>(CSchTimeSceTable(m_Connect),
                                                Every<CSchTimeSecItem>()); }},
        {771, Hex(Records<_node_schedule_info>(pack, 771)),
         [&] { return Cast<_node_schedule_info>(recordSchedules, Every<CScheduleItem>()); }},
        {770, Hex(Records<_partition_group>(pack, 770)),
         [&] {
             return Cast<_partition_group>(CPartitionGroupTable(m_Connect),
                                           Every<CPartitionGroupItem>());
         }},
        {522, Hex(Records<_ncfg_channel_storage_info>(pack, 522)),
         [&] {
             return Cast<_ncfg_channel_storage_info>(CStorageChannelTable(m_Connect),
                                                     Every<CStorageChannelItem>());
         }},
        {1281, Hex(Records<_user_info>(pack, 1281)),
         [&] { return Cast<_user_info>(CUserInfoTable(m_Connect), Every<CUserInfoItem>()); }},
        {1282, Hex(Records<_node_access_rights>(pack, 1282)),
         [&] {
             return Cast<_node_access_rights>(CUserRightTable(m_Connect), Every<CUserRightItem>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        // Without the count, a table that both sides read as empty would pass. Each table received
        // one row per text, so that is the number expected for every item.
        EXPECT_EQ(c.loaded.size(), texts.size());
        EXPECT_EQ(c.loaded, c.expected());
    }
}

// Having nothing to load counts as success: Start returns true, but observers do not receive an
// empty pack.
TEST_F(LoadTest, EmptyDatabaseNotifiesNobodyAndStillStarts)
{
    EXPECT_TRUE(m_Manager.Start());
    EXPECT_TRUE(m_Recorder.m_packs.empty());
}

// The trigger refers to node 2 and a server with that id exists, but its fourth column is 10,
// where the alarm servers of the first test have 11. Only the server itself is loaded, so a
// matching id is not enough.
TEST_F(LoadTest, TriggersWithoutAlarmServerAreNotLoaded)
{
    Shell(std::string(kTriggerTable) +
          "INSERT INTO T_ALARM_TRIGGER VALUES (1, 2, 100, 1, 1, 0, 0);"
          "INSERT INTO T_OTHER_SERVERS VALUES (2, 'x', '', 10, 0, 0);");
    CConfigPack pack;
    EXPECT_TRUE(m_Manager.LoadNodeInfo(pack));
    EXPECT_EQ(Shapes(pack), (std::vector<BlockShape>{{517, 1, 2, 1760, 0}}));
}

// Links are placed level by level: first those with parent 0, then those whose parent was placed
// in an earlier pass, keeping the query order within a level. Whatever never finds a placed parent
// is dropped.
TEST_F(LoadTest, AreaTreeLinksFollowTheirParents)
{
    struct Case
    {
        const char* name;
        // The rows are written as (parent, child) but the expected pairs as (child, parent),
        // following the order of nodeID and parentID in the loaded record. In the third case (2,
        // 3) is read before (1, 2), so 3 has to wait one more pass than 2.
        std::string rows;                                  // (parent, child) in query order
        std::vector<std::pair<tuint64, tuint64>> expected; // (child, parent)
        // Leftover links are reported once per load and not once per link: the cycle leaves two
        // links behind but still logs a single line.
        bool logged;
    };
    const Case cases[] = {
        {"roots first, then the next level",
         "(0, 5), (5, 7), (0, 6)",
         {{5, 0}, {6, 0}, {7, 5}},
         false},
        {"a grandchild queried first comes last",
         "(7, 9), (5, 7), (0, 5)",
         {{5, 0}, {7, 5}, {9, 7}},
         false},
        {"a link whose parent moves in the same pass waits",
         "(0, 1), (2, 3), (1, 2)",
         {{1, 0}, {2, 1}, {3, 2}},
         false},
        {"a cycle is left out", "(0, 3), (1, 2), (2, 1)", {{3, 0}}, true},
        {"an orphan is left out", "(0, 3), (77, 8)", {{3, 0}}, true},
        {"no root at all", "(1, 2)", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so the links of the previous case have to go first.
        Shell("DELETE FROM T_AREA_TREE; INSERT INTO T_AREA_TREE VALUES " + c.rows + ";");
        CConfigPack pack;
        // The capture starts just before the load. Counting the occurrences ends it, so output
        // from the later checks is printed normally again.
        CLogCapture log;
        EXPECT_TRUE(m_Manager.LoadAreaTreeInfo(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE, pack));
        EXPECT_EQ(log.Occurrences("area tree:"), c.logged ? 1 : 0);
        std::vector<std::pair<tuint64, tuint64>> got;
        // Each link comes in a block of its own. When nothing was placed the loop does not run,
        // and the comparison of the pairs below checks for the empty result.
        for (const BlockShape& shape : Shapes(pack))
            EXPECT_EQ(shape, (BlockShape{525, 1, 2, 16, 0}));
        for (const _ncfg_disptch_device_info& link : Records<_ncfg_disptch_device_info>(pack, 525))
            got.emplace_back(link.nodeID, link.parentID);
        EXPECT_EQ(got, c.expected);
    }
}

// The record count in a block head is a 16-bit number, so one block holds at most 65535 records.
// The 70000 rows split into one full block and 70000 - 65535 = 4465 in the next.
TEST_F(LoadTest, MoreRowsThanABlockHoldsLoadAsSeveralBlocks)
{
    // The recursive query generates the numbers 1 to 70000 inside the shell, which avoids a script
    // with that many inserts.
    Shell("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70000) "
          "INSERT INTO T_MAP_INFO SELECT i, i, 0 FROM n;");
    CConfigPack pack;
    ASSERT_TRUE(m_Manager.LoadNodeInfo(pack));
    EXPECT_EQ(Shapes(pack),
              (std::vector<BlockShape>{{518, 65535, 2, 24, 0}, {518, 4465, 2, 24, 0}}));
    // Reading across both blocks has to give all the rows, with the last one still at the end.
    const std::vector<_ncfg_id_map_info> map = Records<_ncfg_id_map_info>(pack, 518);
    ASSERT_EQ(map.size(), 70000u);
    EXPECT_EQ(static_cast<tuint64>(map.back().virtualID), 70000u);
}

TEST_F(LoadTest, UnreachableDatabaseLoadsNothing)
{
    // The fixture's manager already points at the existing database, so this test uses its own
    // with a path to a file that does not exist.
    CDatabaseManager manager;
    manager.Initial(4609, QString::fromStdString(m_strDir + "/none.db3"));
    CPackRecorder recorder;
    manager.AddObserver(&recorder);
    CLogCapture log;
    EXPECT_TRUE(manager.Start());
    // Stopping comes before the log is read, and the local recorder is removed at the end while
    // both objects still exist.
    manager.Stop();
    EXPECT_TRUE(recorder.m_packs.empty());
    // The text reports that connecting to the node database failed. The check is a lower bound, so
    // further failed attempts do not break it, and Start still returns true.
    EXPECT_GE(log.Occurrences("建立对节点数据库的连接失败！"), 3);
    manager.DeleteObserver(&recorder);
}

} // namespace
