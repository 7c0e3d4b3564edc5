// Writing configuration packs: the fixed item order, what each operation does to each table,
// unsupported operations, malformed blocks and failed statements (a pack is written whole or
// not at all), and the round trip pack -> database -> start-up pack.
#include "CDatabaseManager.h"
#include "DbTestSupport.h"

#include <memory>

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

// Keeps what GetSelfCopy returns, not the pointer passed to Update, so a test can still read the
// packs after the manager has stopped. The unique_ptr takes ownership of the result.
class CPackRecorder : public CSyncObserver<CConfigPack*>
{
public:
    // A destructor body runs before the members are destroyed, so the recorder detaches while
    // m_packs still exists. This also covers a test that leaves early on a failed ASSERT before it
    // reaches DeleteObserver.
    ~CPackRecorder() override { DetachFromAll(); }
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        m_packs.emplace_back(pack->GetSelfCopy());
    }
    std::vector<std::unique_ptr<CConfigPack>> m_packs;
};

// Gives every test its own CDatabaseManager on the database at m_strDbPath. The base set-up must
// run first, so that what it prepares is in place when Initial gets the path.
class WriteTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        m_Manager.Initial(4609, QString::fromStdString(m_strDbPath));
    }

    // Sends a pack with a single block through the manager and passes its result on. True does not
    // prove that a row changed: unsupported operations also return true, so callers query the
    // tables as well. T has to fit both item and operation; deletes of 519 and 520, for example,
    // take plain tuint32 ids, not records.
    template <class T>
    bool Write(tuint32 itemId, OPERATOR_TYPE op, const std::list<T>& records)
    {
        CConfigPack pack;
        AddBlock(pack, itemId, op, records);
        return m_Manager.UpdateDataToDataBase(&pack);
    }

    // As a member of the derived fixture it is destroyed before the DbTest part, but after
    // TearDown has run.
    CDatabaseManager m_Manager;
};

// Adding this record is what brings T_ALARM_TRIGGER into being, and deleting the last one drops
// the table again; several tests below depend on that.
_ncfg_other_server_info AlarmServer(tuint32 id)
{
    auto s = Zeroed<_ncfg_other_server_info>();
    // The round trip test compares record bytes, so it expects the loaded server record to carry
    // 255 here too. The storage and transfer records in FullPack set the mask for the same
    // comparison.
    s.fieldMask = 255;
    s.nodeID = id;
    SET_TEXT(s.name, "AlarmServer");
    s.nodeType = 11;
    return s;
}

_ncfg_device_info Device(tuint32 id, const char* name)
{
    auto d = Zeroed<_ncfg_device_info>();
    d.nodeID = id;
    SET_TEXT(d.name, name);
    d.channelNum = 1;
    d.nodeType = 0x101;
    return d;
}

// One record of every handled item id, in a pack whose blocks stand in reverse write order.
CConfigPack* FullPack()
{
    // The caller owns the returned pack and wraps it in a unique_ptr. Because the blocks stand in
    // reverse, a writer that simply followed the pack would fail the order test, and would reach
    // the trigger (1539) before the alarm server (517) whose arrival creates its table.
    CConfigPack* pack = new CConfigPack;
    auto trigger = Zeroed<_alarm_trigger_info>();
    // The seven values all differ, so the expected row 1|2|100|3|4|5|6 also shows that no two
    // columns were swapped.
    trigger.indexID = 1;
    trigger.aduNodeID = 2;
    trigger.nodeID = 100;
    trigger.alarmType = 3;
    trigger.triggerType = 4;
    trigger.triggerInfo1 = 5;
    trigger.triggerInfo2 = 6;
    AddBlock(*pack, 1539, OPERATOR_ADD, std::list<_alarm_trigger_info>{trigger});
    // Each item gets its own node id, here 1638, 1637 and 871, so a record that lands in the wrong
    // schedule table can be told apart. The modify case for item 771 relies on 871.
    for (tuint32 id : {1538u, 1537u, 771u}) {
        auto s = Zeroed<_node_schedule_info>();
        s.nodeID = 100 + id;
        s.scheduleID = 31;
        AddBlock(*pack, id, OPERATOR_ADD, std::list<_node_schedule_info>{s});
    }
    auto name = Zeroed<_schedule_name>();
    name.itemID = 31;
    SET_TEXT(name.name, "7X24");
    AddBlock(*pack, 520, OPERATOR_ADD, std::list<_schedule_name>{name});
    auto section = Zeroed<_schedule_time_section>();
    section.itemID = 31;
    section.weekDay = 3;
    section.endTime = 86400;
    // Not zero, so that the byte comparison of the round trip notices if this field is lost.
    section.reserveField = 9;
    AddBlock(*pack, 519, OPERATOR_ADD, std::list<_schedule_time_section>{section});
    auto group = Zeroed<_partition_group>();
    group.storageID = 12;
    group.partitionGroupID = 1;
    group.partitionGUID = {7, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}};
    group.groupType = 1;
    AddBlock(*pack, 770, OPERATOR_ADD, std::list<_partition_group>{group});
    auto right = Zeroed<_node_access_rights>();
    right.userID = 1;
    right.nodeID = 100;
    // Sets the highest and the lowest of the 64 bits. SQLite integers are signed, so this pattern
    // is a negative number there; a cut to 32 bits or a detour through a double would lose one of
    // the two bits.
    right.rightMask = 0x8000000000000001ULL;
    AddBlock(*pack, 1282, OPERATOR_ADD, std::list<_node_access_rights>{right});
    auto user = Zeroed<_user_info>();
    SET_TEXT(user.name, "admin");
    SET_TEXT(user.password, "$pb2$hash");
    user.userID = 1;
    user.userLevel = 5;
    user.type = 1;
    AddBlock(*pack, 1281, OPERATOR_ADD, std::list<_user_info>{user});
    auto map = Zeroed<_ncfg_id_map_info>();
    map.nodeID = 1;
    map.virtualID = 50;
    map.authServerID = 11;
    AddBlock(*pack, 518, OPERATOR_ADD, std::list<_ncfg_id_map_info>{map});
    auto link = Zeroed<_ncfg_channel_storage_info>();
    link.channelID = 100;
    link.storageID = 12;
    link.partitionID = 1;
    AddBlock(*pack, 522, OPERATOR_ADD, std::list<_ncfg_channel_storage_info>{link});
    auto sensor = Zeroed<_ncfg_device_sensor_info>();
    sensor.devID = 20;
    sensor.sensorInNum = 1;
    sensor.nodeID = 200;
    SET_TEXT(sensor.name, "door");
    AddBlock(*pack, 526, OPERATOR_ADD, std::list<_ncfg_device_sensor_info>{sensor});
    auto stream = Zeroed<_ncfg_ch_stream_info>();
    stream.channelID = 100;
    SET_TEXT(stream.streamInfo, "<ITEM RES=\"D1\" RATE=\"25\"/>");
    AddBlock(*pack, 527, OPERATOR_ADD, std::list<_ncfg_ch_stream_info>{stream});
    auto channel = Zeroed<_ncfg_device_ch_info>();
    channel.devID = 20;
    channel.channelNum = 1;
    channel.nodeID = 100;
    SET_TEXT(channel.name, "ch1");
    channel.streamCount = 2;
    AddBlock(*pack, 514, OPERATOR_ADD, std::list<_ncfg_device_ch_info>{channel});
    AddBlock(*pack, 513, OPERATOR_ADD, std::list<_ncfg_device_info>{Device(20, "dvr")});
    // Puts device 20 under server 11, which gives the row 11|20 in T_DISPTCH_TREE. The area tree
    // below uses the same struct under item 525, so the item id alone decides which tree a link
    // belongs to.
    auto dispatch = Zeroed<_ncfg_disptch_device_info>();
    dispatch.nodeID = 20;
    dispatch.parentID = 11;
    AddBlock(*pack, 521, OPERATOR_ADD, std::list<_ncfg_disptch_device_info>{dispatch});
    AddBlock(*pack, 517, OPERATOR_ADD, std::list<_ncfg_other_server_info>{AlarmServer(2)});
    auto storage = Zeroed<_ncfg_storage_info>();
    storage.fieldMask = 255;
    storage.nodeID = 12;
    storage.authNodeID = 11;
    AddBlock(*pack, 515, OPERATOR_ADD, std::list<_ncfg_storage_info>{storage});
    auto transfer = Zeroed<_ncfg_transfer_info>();
    transfer.fieldMask = 255;
    transfer.nodeID = 11;
    transfer.nodeType = 4609;
    transfer.port = 60000;
    AddBlock(*pack, 516, OPERATOR_ADD, std::list<_ncfg_transfer_info>{transfer});
    auto tree = Zeroed<_ncfg_disptch_device_info>();
    tree.nodeID = 20;
    tree.parentID = 5;
    // Its parentID stays 0, which makes area 5 a root. It follows its child in the list on
    // purpose: the load must return 5 before 20, the opposite of the order given here.
    auto root = Zeroed<_ncfg_disptch_device_info>();
    root.nodeID = 5;
    AddBlock(*pack, 525, OPERATOR_ADD, std::list<_ncfg_disptch_device_info>{tree, root});
    auto area = Zeroed<_ncfg_area_info>();
    area.nodeID = 5;
    SET_TEXT(area.name, "north");
    AddBlock(*pack, 524, OPERATOR_ADD, std::list<_ncfg_area_info>{area});
    return pack;
}

// Lets SQLite record the order itself: an insert trigger on each table adds that table's name to
// WRITE_LOG, and the autoincrement key n keeps the sequence.
TEST_F(WriteTest, ItemsAreWrittenInTheFixedOrder)
{
    // Listed in the expected write order. T_ALARM_TRIGGER cannot be in the list, since it does not
    // exist until the pack adds the alarm server and so cannot be given a trigger beforehand; its
    // content is checked at the end instead.
    const char* const tables[] = {
        "T_VIEW_AREA_INFO",
        "T_AREA_TREE",
        "T_DISPATCH_SERVERS",
        "T_STORAGE_SERVERS",
        "T_OTHER_SERVERS",
        "T_DISPTCH_TREE",
        "T_DEVICE_NODE",
        "T_DEVICE_CHLS_INFO",
        "T_CHL_STREAM_INFO",
        "T_DEVICE_SENSOR_INFO",
        "T_STORAGE_CHANNEL",
        "T_MAP_INFO",
        "T_USER_INFO",
        "T_USER_RIGHT_INFO",
        "T_PARTITION_GROUP_INFO",
        "T_SCHEDULE_INFO",
        "T_SCHEDULE_NAME",
        "T_RECORD_SCHEDULE_INFO",
        "T_MOTION_SCHEDULE_INFO",
        "T_SENSOR_SCHEDULE_INFO",
    };
    std::string sql = "CREATE TABLE WRITE_LOG (n INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);";
    // SQLite triggers fire once per row, not per statement, so the log counts records: 20 tables
    // and one extra area tree link make 21 rows.
    for (const char* table : tables)
        sql += std::string("CREATE TRIGGER LOG_") + table + " AFTER INSERT ON " + table +
               " BEGIN INSERT INTO WRITE_LOG (name) VALUES ('" + table + "'); END;";
    Shell(sql);

    std::unique_ptr<CConfigPack> pack(FullPack());
    ASSERT_TRUE(m_Manager.UpdateDataToDataBase(pack.get()));
    std::vector<std::string> expected(std::begin(tables), std::end(tables));
    expected.insert(expected.begin() + 1, "T_AREA_TREE"); // two area tree links
    EXPECT_EQ(Rows("SELECT name FROM WRITE_LOG ORDER BY n;"), expected);
    // The alarm server came before its trigger, so the trigger table held it.
    EXPECT_EQ(One("SELECT * FROM T_ALARM_TRIGGER;"), "1|2|100|3|4|5|6");
}

// Writes the full pack, lets the manager load it at start-up and compares both packs item by item.
TEST_F(WriteTest, WrittenPackLoadsBackRecordForRecord)
{
    std::unique_ptr<CConfigPack> written(FullPack());
    ASSERT_TRUE(m_Manager.UpdateDataToDataBase(written.get()));
    CPackRecorder recorder;
    // The observer has to be attached before Start, or the start-up pack could go by unseen. Stop
    // comes before the recorder is read, and the recorder is detached before it goes out of scope,
    // as the manager outlives it.
    m_Manager.AddObserver(&recorder);
    m_Manager.SetWorkerPeriod(1);
    ASSERT_TRUE(m_Manager.Start());
    m_Manager.Stop();
    m_Manager.DeleteObserver(&recorder);
    ASSERT_EQ(recorder.m_packs.size(), 1u);
    const CConfigPack& loaded = *recorder.m_packs[0];

    // Holds the item ids of FullPack except 525, whose records return in another order and are
    // therefore checked separately below.
    const tuint32 ids[] = {524, 516, 515, 517,  513,  514, 527, 526, 518,  1539,
                           520, 519, 771, 1537, 1538, 521, 770, 522, 1281, 1282};
    for (tuint32 id : ids) {
        SCOPED_TRACE(id);
        std::list<CConfigPack::_data_block_info> in, out;
        written->GetItemBlockInfoList(static_cast<int>(id), in);
        loaded.GetItemBlockInfoList(static_cast<int>(id), out);
        ASSERT_EQ(in.size(), 1u);
        ASSERT_EQ(out.size(), 1u);
        // Leaves out the first 36 bytes of each block and compares the rest. The strings are built
        // with an explicit length, so zero bytes inside the records count and a difference in size
        // fails too.
        EXPECT_EQ(std::string(in.front().pData + 36, in.front().dataLen - 36),
                  std::string(out.front().pData + 36, out.front().dataLen - 36));
    }
    // The area tree comes back parents first.
    const std::vector<_ncfg_disptch_device_info> tree =
        Records<_ncfg_disptch_device_info>(loaded, 525);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(static_cast<tuint64>(tree[0].nodeID), 5u);
    EXPECT_EQ(static_cast<tuint64>(tree[1].nodeID), 20u);
}

// The cases run in order on one database, each starting from what the one before left behind. The
// order matters: modifies come before the deletes of the same rows, and the alarm server goes last
// because its delete drops the table that the trigger cases need.
TEST_F(WriteTest, OperationsChangeTheirTables)
{
    std::unique_ptr<CConfigPack> full(FullPack());
    ASSERT_TRUE(m_Manager.UpdateDataToDataBase(full.get()));

    struct Case
    {
        const char* name;
        std::function<bool()> write;
        const char* query;
        std::vector<std::string> rows;
    };
    auto area = Zeroed<_ncfg_area_info>();
    area.nodeID = 5;
    SET_TEXT(area.name, "renamed");
    // Serves two cases. Under item 525 it moves node 20 from parent 5 to 6; under item 521 the
    // same record must change nothing, so the row stays 11|20 and does not become 6|20.
    auto move = Zeroed<_ncfg_disptch_device_info>();
    move.nodeID = 20;
    move.parentID = 6;
    auto transfer = Zeroed<_ncfg_transfer_info>();
    transfer.nodeID = 11;
    transfer.nodeType = 4609;
    transfer.port = 6036;
    SET_TEXT(transfer.name, "this pc");
    auto device = Device(20, "renamed dvr");
    // Too big for one byte: cut to 8 bits, 300 would come back as 44. The value is read from the
    // column ALARM_IN_NUM.
    device.sensorInNum = 300;
    auto right = Zeroed<_node_access_rights>();
    right.userID = 1;
    right.nodeID = 100;
    right.rightMask = 7;
    // Repeats the ids and the GUID of the group in FullPack, so that the kind, going from 1 to 2,
    // is the sole difference.
    auto group = Zeroed<_partition_group>();
    group.storageID = 12;
    group.partitionGroupID = 1;
    group.partitionGUID = {7, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}};
    group.groupType = 2;
    auto schedule = Zeroed<_node_schedule_info>();
    // 871 is 100 + 771, the node that FullPack gave to the record schedule item.
    schedule.nodeID = 871;
    schedule.scheduleID = 32;
    // The first five fields match the stored trigger and just the two info values change, 5 to 50
    // and 6 to 60. The same record is used again to delete the row.
    auto trigger = Zeroed<_alarm_trigger_info>();
    trigger.indexID = 1;
    trigger.aduNodeID = 2;
    trigger.nodeID = 100;
    trigger.alarmType = 3;
    trigger.triggerType = 4;
    trigger.triggerInfo1 = 50;
    trigger.triggerInfo2 = 60;
    // With nodeID left at 0 the record does not match the stored node 1, so the delete can succeed
    // only by way of virtual id 50.
    auto map = Zeroed<_ncfg_id_map_info>();
    map.virtualID = 50;

    const std::vector<Case> cases = {
        {"area modify keeps the parent column 0",
         [&] { return Write(524, OPERATOR_MODIFY, std::list<_ncfg_area_info>{area}); },
         "SELECT * FROM T_VIEW_AREA_INFO;",
         {"0|5|renamed"}},
        {"area tree modify moves the child",
         [&] { return Write(525, OPERATOR_MODIFY, std::list<_ncfg_disptch_device_info>{move}); },
         "SELECT * FROM T_AREA_TREE ORDER BY DISPTCH_CHILD_ID;",
         {"0|5", "6|20"}},
        {"transfer server modify",
         [&] { return Write(516, OPERATOR_MODIFY, std::list<_ncfg_transfer_info>{transfer}); },
         "SELECT NODE_ID, NODE_NAME, NODE_TYPE, NODE_PORT FROM T_DISPATCH_SERVERS;",
         {"11|this pc|4609|6036"}},
        {"device modify rewrites every column",
         [&] { return Write(513, OPERATOR_MODIFY, std::list<_ncfg_device_info>{device}); },
         "SELECT DEVICE_ID, DEVICE_NAME, ALARM_IN_NUM FROM T_DEVICE_NODE;",
         {"20|renamed dvr|300"}},
        {"dispatch tree modify writes nothing",
         [&] { return Write(521, OPERATOR_MODIFY, std::list<_ncfg_disptch_device_info>{move}); },
         "SELECT * FROM T_DISPTCH_TREE;",
         {"11|20"}},
        {"right modify",
         [&] { return Write(1282, OPERATOR_MODIFY, std::list<_node_access_rights>{right}); },
         "SELECT * FROM T_USER_RIGHT_INFO;",
         {"1|100|7|0"}},
        {"partition group modify changes the kind",
         [&] { return Write(770, OPERATOR_MODIFY, std::list<_partition_group>{group}); },
         "SELECT STROAGE_ID, DEFAULT_GROUP FROM T_PARTITION_GROUP_INFO;",
         {"12|2"}},
        {"record schedule modify",
         [&] { return Write(771, OPERATOR_MODIFY, std::list<_node_schedule_info>{schedule}); },
         "SELECT * FROM T_RECORD_SCHEDULE_INFO;",
         {"871|32"}},
        {"trigger modify",
         [&] { return Write(1539, OPERATOR_MODIFY, std::list<_alarm_trigger_info>{trigger}); },
         "SELECT TRIGGER_INFO_1, TRIGGER_INFO_2 FROM T_ALARM_TRIGGER;",
         {"50|60"}},
        {"map delete by virtual id",
         [&] { return Write(518, OPERATOR_DELETE, std::list<_ncfg_id_map_info>{map}); },
         "SELECT COUNT(*) FROM T_MAP_INFO;",
         {"0"}},
        {"device delete leaves its channels",
         [&] { return Write(513, OPERATOR_DELETE, std::list<_ncfg_device_info>{device}); },
         "SELECT (SELECT COUNT(*) FROM T_DEVICE_NODE), (SELECT COUNT(*) FROM T_DEVICE_CHLS_INFO);",
         {"0|1"}},
        {"trigger delete",
         [&] { return Write(1539, OPERATOR_DELETE, std::list<_alarm_trigger_info>{trigger}); },
         "SELECT COUNT(*) FROM T_ALARM_TRIGGER;",
         {"0"}},
        {"right delete",
         [&] { return Write(1282, OPERATOR_DELETE, std::list<_node_access_rights>{right}); },
         "SELECT COUNT(*) FROM T_USER_RIGHT_INFO;",
         {"0"}},
        {"alarm server delete drops the trigger table with the last one",
         [&] {
             // Server 2 is the last of its kind here. The query looks in sqlite_master because an
             // empty table would still be listed there, so a count of 0 proves that the table
             // itself is gone.
             return Write(517, OPERATOR_DELETE, std::list<_ncfg_other_server_info>{AlarmServer(2)});
         },
         "SELECT COUNT(*) FROM sqlite_master WHERE name='T_ALARM_TRIGGER';",
         {"0"}},
    };
    // Uses EXPECT, so the remaining cases still run after a failure; since they share the
    // database, later failures may just follow from the first one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.write());
        EXPECT_EQ(Rows(c.query), c.rows);
    }
}

// Covers blocks with several entries, where handling just the first or last entry would go
// unnoticed in a test with one record.
TEST_F(WriteTest, ScheduleBlocksUseEveryIdAndEveryRecord)
{
    // Schedule 34 gets two section rows, which DISTINCT folds into one in the query after the
    // delete.
    Shell("INSERT INTO T_SCHEDULE_NAME VALUES (31, 'a'), (32, 'b'), (33, 'c'), (34, 'd');"
          "INSERT INTO T_SCHEDULE_INFO VALUES (31, 0, 0, 0, 1, 0), (32, 0, 0, 0, 1, 0),"
          "  (33, 0, 0, 0, 1, 0), (34, 0, 0, 0, 1, 0), (34, 0, 1, 0, 1, 0);");

    EXPECT_TRUE(Write(519, OPERATOR_DELETE, std::list<tuint32>{31, 32, 33}));
    EXPECT_EQ(Rows("SELECT DISTINCT ITEM_ID FROM T_SCHEDULE_INFO;"),
              std::vector<std::string>{"34"});
    // Leaves out 32 between the two ids, so a delete of the whole range from 31 to 33 would fail
    // the check.
    EXPECT_TRUE(Write(520, OPERATOR_DELETE, std::list<tuint32>{31, 33}));
    EXPECT_EQ(Rows("SELECT ITEM_ID FROM T_SCHEDULE_NAME ORDER BY ITEM_ID;"),
              (std::vector<std::string>{"32", "34"}));

    auto rename = [](tuint32 id, const char* text) {
        auto n = Zeroed<_schedule_name>();
        n.itemID = id;
        SET_TEXT(n.name, text);
        return n;
    };
    EXPECT_TRUE(
        Write(520, OPERATOR_MODIFY, std::list<_schedule_name>{rename(32, "B"), rename(34, "D")}));
    EXPECT_EQ(Rows("SELECT * FROM T_SCHEDULE_NAME ORDER BY ITEM_ID;"),
              (std::vector<std::string>{"32|B", "34|D"}));

    // A modify replaces the sections of each schedule it names.
    auto section = [](tuint32 id, tuint32 day) {
        auto s = Zeroed<_schedule_time_section>();
        s.itemID = id;
        s.weekDay = day;
        s.endTime = 86400;
        return s;
    };
    // Gives schedule 32 an old section again, so that the following modify has a row to replace
    // there as well as in 34.
    Shell("INSERT INTO T_SCHEDULE_INFO VALUES (32, 0, 5, 0, 1, 0);");
    // The two records of schedule 34 are deliberately not adjacent. Old sections must be cleared
    // once per schedule: clearing before every record, or whenever the id changes, would wipe day
    // 2 of 34 when its day 4 arrives. The old day 5 of 32 has to give way to day 3.
    EXPECT_TRUE(
        Write(519, OPERATOR_MODIFY,
              std::list<_schedule_time_section>{section(34, 2), section(32, 3), section(34, 4)}));
    EXPECT_EQ(Rows("SELECT ITEM_ID, WEEK_DAY FROM T_SCHEDULE_INFO ORDER BY ITEM_ID, WEEK_DAY;"),
              (std::vector<std::string>{"32|3", "34|2", "34|4"}));

    // A delete block without ids deletes nothing.
    CConfigPack empty;
    // No records, an id-sized record length and no data still form a valid block, so the update
    // returns true. The counts below are the rows left by the steps above: three sections and two
    // names.
    AddRawBlock(empty, 519, OPERATOR_DELETE, 0, sizeof(tuint32), std::string());
    AddRawBlock(empty, 520, OPERATOR_DELETE, 0, sizeof(tuint32), std::string());
    EXPECT_TRUE(m_Manager.UpdateDataToDataBase(&empty));
    EXPECT_EQ(Count("T_SCHEDULE_INFO"), 3);
    EXPECT_EQ(Count("T_SCHEDULE_NAME"), 2);
}

// An unsupported operation is not a failure: the update returns true and at most logs a message.
// This differs from malformed blocks and failed statements, which reject the whole pack.
TEST_F(WriteTest, UnsupportedOperationsAreLoggedAndWriteNothing)
{
    auto channel = Zeroed<_ncfg_device_ch_info>();
    channel.nodeID = 1;
    struct Case
    {
        const char* name;
        std::function<bool()> write;
        const char* message;
        // Tells apart messages logged per record and per block: three channels give 3 messages,
        // while two devices in one block give 1. In the silent cases the searched text is a part
        // shared by the other three messages, so 0 rules out all of them.
        int times;
    };
    const std::vector<Case> cases = {
        {"channel operation 5, per record",
         [&] {
             return Write(514, static_cast<OPERATOR_TYPE>(5),
                          std::list<_ncfg_device_ch_info>(3, channel));
         },
         "设备通道不支持添加和删除以外的其他操作！", 3},
        {"device operation 5, per block",
         [&] {
             return Write(513, static_cast<OPERATOR_TYPE>(5),
                          std::list<_ncfg_device_info>(2, Device(1, "d")));
         },
         "设备不支持添加,删除和修改以外的其他数据库更新操作！", 1},
        {"map modify, per block",
         [&] {
             return Write(518, OPERATOR_MODIFY,
                          std::list<_ncfg_id_map_info>(2, Zeroed<_ncfg_id_map_info>()));
         },
         "映射表不支持添加和删除以外的其他数据库更新操作！", 1},
        {"storage link modify, silently nothing",
         [&] {
             return Write(
                 522, OPERATOR_MODIFY,
                 std::list<_ncfg_channel_storage_info>(2, Zeroed<_ncfg_channel_storage_info>()));
         },
         "不支持", 0},
        {"other item ids are not written",
         [&] {
             return Write(769, OPERATOR_ADD,
                          std::list<_net_partition_info>(1, Zeroed<_net_partition_info>()));
         },
         "不支持", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in every pass, so that each case counts its own messages.
        CLogCapture log;
        EXPECT_TRUE(c.write());
        EXPECT_EQ(log.Occurrences(c.message), c.times);
        EXPECT_EQ(log.Occurrences("SQLite Error"), 0);
    }
    // One sum checks that all four tables stayed empty.
    EXPECT_EQ(Count("T_DEVICE_CHLS_INFO") + Count("T_DEVICE_NODE") + Count("T_MAP_INFO") +
                  Count("T_STORAGE_CHANNEL"),
              0);
}

// Combines valid changes with one fault and checks that none of the valid changes remain. The
// cases share a database, so each also depends on the one before having left it untouched.
TEST_F(WriteTest, APackWithAFaultIsNotWrittenAtAll)
{
    // The row that the pack tries to delete; finding it afterwards shows that the delete did not
    // last.
    Shell("INSERT INTO T_DEVICE_NODE (DEVICE_ID, DEVICE_NAME) VALUES (1, 'old');");
    auto area = Zeroed<_ncfg_area_info>();
    area.nodeID = 5;
    struct Case
    {
        const char* name;
        std::function<void(CConfigPack&)> fault;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"device block with a wrong record size",
         [](CConfigPack& p) { AddRawBlock(p, 513, OPERATOR_ADD, 1, 100, std::string(100, 'x')); },
         "malformed block of item 513"},
        {"schedule delete block of records instead of ids",
         [](CConfigPack& p) { AddRawBlock(p, 519, OPERATOR_DELETE, 1, 48, std::string(48, '\0')); },
         "malformed block of item 519"},
        {"trigger without a trigger table",
         [](CConfigPack& p) {
             // No alarm server has been added to this database, so the insert itself fails in
             // SQLite. Item 1539 is written after 524 and 513, so their changes have already been
             // made and must be undone.
             AddBlock(p, 1539, OPERATOR_ADD,
                      std::list<_alarm_trigger_info>{Zeroed<_alarm_trigger_info>()});
         },
         "no such table: T_ALARM_TRIGGER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigPack pack;
        // The area add should leave no row and the device delete should take none away, so both an
        // insert and a delete are tested against each fault.
        AddBlock(pack, 524, OPERATOR_ADD, std::list<_ncfg_area_info>{area});
        AddBlock(pack, 513, OPERATOR_DELETE, std::list<_ncfg_device_info>{Device(1, "old")});
        c.fault(pack);
        CLogCapture log;
        EXPECT_FALSE(m_Manager.UpdateDataToDataBase(&pack));
        EXPECT_EQ(log.Occurrences(c.logged), 1);
        EXPECT_EQ(log.Occurrences("configuration pack not written"), 1);
        EXPECT_EQ(Count("T_VIEW_AREA_INFO"), 0);
        EXPECT_EQ(Rows("SELECT DEVICE_NAME FROM T_DEVICE_NODE;"), std::vector<std::string>{"old"});
    }
    // SQLite answers this check with the single row ok when it finds no damage in the file.
    EXPECT_EQ(One("PRAGMA integrity_check;"), "ok");
}

// The trigger block stands first in the pack, yet its table exists only once the server is
// written. The update succeeds because item 517 is handled before 1539, whatever the order of the
// blocks.
TEST_F(WriteTest, AlarmServerAndItsTriggersInOnePack)
{
    CConfigPack pack;
    auto trigger = Zeroed<_alarm_trigger_info>();
    // Refers to the alarm server with id 2 that is added by the same pack.
    trigger.aduNodeID = 2;
    AddBlock(pack, 1539, OPERATOR_ADD, std::list<_alarm_trigger_info>{trigger});
    AddBlock(pack, 517, OPERATOR_ADD, std::list<_ncfg_other_server_info>{AlarmServer(2)});
    EXPECT_TRUE(m_Manager.UpdateDataToDataBase(&pack));
    EXPECT_EQ(Count("T_ALARM_TRIGGER"), 1);
    // Looks at the stored schema as well as the row count, to show that the table was created
    // under exactly this name.
    EXPECT_NE(Shell(".schema T_ALARM_TRIGGER").find("CREATE TABLE T_ALARM_TRIGGER"),
              std::string::npos);
}

} // namespace
