// Table rows: record -> row -> table -> row -> record for every table, the column masks and
// their SQL texts, modify semantics, quoting, and the side effects of single tables.
#include "CAlarmTrigTable.h"
#include "CAreaInfoTable.h"
#include "CDeviceChStreamTable.h"
#include "CDeviceChlsTable.h"
#include "CDeviceNodeTable.h"
#include "CDeviceSensorTable.h"
#include "CDisptchTreeTable.h"
#include "CMDUServersTable.h"
#include "CMSUServersTable.h"
#include "CMapInfoTable.h"
#include "COtherServersTable.h"
#include "CPartitionGroupTable.h"
#include "CSchNameTable.h"
#include "CSchTimeSceTable.h"
#include "CScheduleTable.h"
#include "CStorageChannelTable.h"
#include "CUlmoSysInfoTable.h"
#include "CUserInfoTable.h"
#include "CUserRightTable.h"
#include "DbTestSupport.h"

#include <functional>

using namespace CONFIGPACK_STRUCT;

namespace {

// The three server rows fill a record through ConvertToStruct, the other rows convert by a cast.
// RoundTrip always calls RecordOf<Record>(row), and overload resolution prefers the version that
// names the row type over the general one.
template <class Record>
Record RecordOf(const CMSUServersItem& item)
{
    // The record is zeroed first because it is later compared byte by byte: whatever
    // ConvertToStruct leaves alone must equal the zeros of the input.
    Record r = Zeroed<Record>();
    item.ConvertToStruct(r);
    return r;
}
template <class Record, class Item>
Record RecordOf(const Item& item)
{
    return static_cast<Record>(item);
}
template <class Record>
Record RecordOf(const CMDUServersItem& item)
{
    Record r = Zeroed<Record>();
    item.ConvertToStruct(r);
    return r;
}
template <class Record>
Record RecordOf(const COtherServersItem& item)
{
    Record r = Zeroed<Record>();
    item.ConvertToStruct(r);
    return r;
}

template <class Record>
std::string Bytes(const Record& r)
{
    // Takes the whole object, with padding and the bytes behind the end of each text. Inputs
    // therefore start from Zeroed, and a conversion that left stray bytes behind a shorter text
    // would show up as a difference.
    return std::string(reinterpret_cast<const char*>(&r), sizeof(r));
}

// Adds the record through the table, reads every row back and converts the only row to a
// record again; returns its bytes.
template <class Item, class Table, class Record, class Add>
std::string RoundTrip(Table& table, const Record& in, Add add)
{
    // The way in goes through the row's assignment from a record, the way out through RecordOf, so
    // both conversions are covered along with the insert and the select.
    Item item;
    item = in;
    EXPECT_TRUE(add(table, item));
    Item all;
    // Mask 0 builds no WHERE, so the query returns every row of the table.
    all.m_dwMask = 0;
    std::list<Item> rows;
    // The count must be 1, so the table has to be empty before. All cases share one database, and
    // each of them needs a table that no earlier case has filled.
    EXPECT_EQ(table.QueryRecord(all, rows), 1);
    // front() of an empty list is undefined. The empty text returned instead differs in size from
    // every record, so the case fails in the comparison as well.
    if (rows.size() != 1)
        return std::string();
    return Bytes(RecordOf<Record>(rows.front()));
}

// Short form for tables whose AddRecord takes a single row. Tables with another signature pass
// their own lambda to the form above.
template <class Item, class Table, class Record>
std::string RoundTrip(Table& table, const Record& in)
{
    return RoundTrip<Item>(table, in, [](Table& t, Item& i) { return t.AddRecord(i); });
}

// The same for the 64-bit-mask rows.
template <class Item, class Table, class Record, class Add>
std::string RoundTrip64(Table& table, const Record& in, Add add)
{
    // Only the name of the mask field differs from RoundTrip: these rows have m_ullMask where the
    // others have m_dwMask.
    Item item;
    item = in;
    EXPECT_TRUE(add(table, item));
    Item all;
    all.m_ullMask = 0;
    std::list<Item> rows;
    EXPECT_EQ(table.QueryRecord(all, rows), 1);
    if (rows.size() != 1)
        return std::string();
    return Bytes(static_cast<Record>(rows.front()));
}

// One table's round trip. It is stored as a function so that it runs inside the loop, under the
// trace of its name.
struct RoundTripCase
{
    const char* name;
    // Returns {expected bytes, bytes read back}.
    std::function<std::pair<std::string, std::string>(CSQLiteConnect&)> run;
};

// Seven bytes longer than the 63 that a device name keeps.
const std::string kName70(70, 'a');
// Holds what would break a statement put together from pieces of text: a quote that ends the
// literal, a %1 that QString::arg would replace, a second statement and a comment mark. It starts
// with two Chinese characters of three bytes each.
const std::string kUtf8Name =
    "\xe5\x8c\x97\xe9\x97\xa8 O'Brien %1 '); DROP TABLE T_DEVICE_NODE; --";

TEST_F(DbTest, EveryTableRoundTripsItsRecord)
{
    const std::vector<RoundTripCase> cases = {
        {"device, 300 alarm inputs keep 16 bits, long name cut to 63 bytes",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_device_info>();
             // Larger than the signed 32-bit maximum of 2147483647, so a column read as a signed
             // int would not give it back.
             in.nodeID = 0xFFFFFFF0u;
             SET_TEXT(in.name, kName70);
             SET_TEXT(in.connectIP, "cam.example.org");
             in.port = 60000;
             in.channelNum = 64;
             SET_TEXT(in.userName, kUtf8Name);
             SET_TEXT(in.password, "p'w\"d%");
             in.nodeType = 0x1FE;
             // 300 does not fit into 8 bits; cut to one byte it would come back as 300 - 256 = 44.
             in.sensorInNum = 300;
             in.alarmOutNum = 65535;
             // Copied once all fields are set, so the expected record differs from the input only
             // in the shortened name.
             auto expected = in;
             SET_TEXT(expected.name, std::string(63, 'a'));
             CDeviceNodeTable t(c);
             return std::make_pair(Bytes(expected), RoundTrip<CDeviceNodeItem>(t, in));
         }},
        {"channel",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_device_ch_info>();
             in.devID = 7;
             in.channelNum = 65535;
             // Again above 2147483647, to catch a signed read of the id.
             in.nodeID = 4000000000u;
             SET_TEXT(in.name, kUtf8Name);
             in.streamCount = 3;
             in.mainStream = 1;
             in.firstSubStream = 2;
             in.recordStream = 3;
             in.mobileStream = 255;
             CDeviceChlsTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CDeviceChlsItem>(t, in));
         }},
        {"channel stream, 300-byte description cut to 251",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_ch_stream_info>();
             in.channelID = 12;
             std::string text = "<ITEM RES=\"1080P\" RATE=\"25\"/>";
             // Filled up with x to 300 bytes. The input is its own expectation here, so what the
             // record's buffer kept of the text must come back unchanged.
             text.resize(300, 'x');
             SET_TEXT(in.streamInfo, text);
             CDeviceChStreamTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CDeviceChStreamItem>(t, in));
         }},
        {"sensor",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_device_sensor_info>();
             in.devID = 7;
             in.sensorInNum = 16;
             in.nodeID = 99;
             SET_TEXT(in.name, "door");
             in.enable = 1;
             CDeviceSensorTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CDeviceSensorItem>(t, in));
         }},
        {"area",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_area_info>();
             in.nodeID = 5;
             SET_TEXT(in.name, kUtf8Name);
             CAreaInfoTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CAreaInfoItem>(t, in));
         }},
        {"storage server: addresses and port are not stored",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_storage_info>();
             in.fieldMask = 255;
             in.nodeID = 9;
             SET_TEXT(in.name, "store");
             SET_TEXT(in.password, "pw");
             in.pbDispServID = 3;
             in.authNodeID = 4;
             // The copy is taken before the address and the port are filled in. The expected
             // record thus has them as zero, which is what a row without these columns gives back.
             auto expected = in;
             SET_TEXT(in.addressList[0], "10.0.0.1");
             in.addressCount = 1;
             in.port = 9000;
             CMSUServersTable t(c);
             return std::make_pair(Bytes(expected), RoundTrip<CMSUServersItem>(t, in));
         }},
        {"transfer server: port 60000 reads back as written",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_transfer_info>();
             in.fieldMask = 255;
             in.nodeID = 11;
             SET_TEXT(in.name, "local");
             SET_TEXT(in.userName, "u");
             SET_TEXT(in.password, "p");
             // Read as a signed 16-bit number, this port would come back as 60000 - 65536 = -5536.
             in.port = 60000;
             in.nodeType = 4609;
             // Unlike the storage server above, the copy comes after the port is set, because this
             // table stores the port. Only the address is left out.
             auto expected = in;
             SET_TEXT(in.addressList[0], "10.0.0.2");
             in.addressCount = 1;
             CMDUServersTable t(c);
             return std::make_pair(Bytes(expected), RoundTrip<CMDUServersItem>(t, in));
         }},
        {"other server",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_other_server_info>();
             in.fieldMask = 255;
             in.nodeID = 13;
             SET_TEXT(in.name, "emap");
             SET_TEXT(in.password, "x");
             // Type 10 and not 11 on purpose of the order: adding a type 11 server creates
             // T_ALARM_TRIGGER, and the alarm trigger case further down creates that table itself
             // in the same database.
             in.nodeType = 10;
             in.authServerID = 11;
             COtherServersTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<COtherServersItem>(t, in));
         }},
        {"id map",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_id_map_info>();
             in.nodeID = 1;
             in.virtualID = 0xFFFFFFFFu;
             in.authServerID = 3;
             CMapInfoTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CMapInfoItem>(t, in));
         }},
        {"dispatch tree link",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_disptch_device_info>();
             in.nodeID = 5;
             in.parentID = 7;
             // The flag selects the table: true stands for T_DISPTCH_TREE, false for T_AREA_TREE.
             // The next case uses the other one and so finds it empty.
             CDisptchTreeTable t(c, true);
             return std::make_pair(Bytes(in), RoundTrip<CDisptchTreeItem>(t, in));
         }},
        {"area tree link",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_disptch_device_info>();
             in.nodeID = 6;
             in.parentID = 0;
             CDisptchTreeTable t(c, false);
             return std::make_pair(Bytes(in), RoundTrip<CDisptchTreeItem>(t, in));
         }},
        {"storage channel",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_ncfg_channel_storage_info>();
             in.channelID = 1;
             in.storageID = 2;
             in.partitionID = 3;
             CStorageChannelTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CStorageChannelItem>(t, in));
         }},
        {"user",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_user_info>();
             SET_TEXT(in.name, kUtf8Name);
             SET_TEXT(in.password, "$pb2$600000$abc$def");
             SET_TEXT(in.email, "a@b.c");
             SET_TEXT(in.tel, std::string(20, '1'));
             SET_TEXT(in.description, std::string(300, 'd'));
             in.emapServerID = 21;
             in.alarmServerID = 22;
             in.userID = 23;
             in.groupID = 24;
             in.userLevel = 5;
             in.type = 2;
             in.rightsCtrlEnable = 1;
             in.lockFlag = 1;
             in.macLimited = 1;
             CUserInfoTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CUserInfoItem>(t, in));
         }},
        {"right, all 64 bits",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_node_access_rights>();
             in.userID = 23;
             in.nodeID = 5;
             // The right is stored in two columns, LOWBIT_RIGHT and HIGHBIT_RIGHT. With all 64
             // bits set, a lost half or a wrong join of the two would change the value.
             in.rightMask = ~0ULL;
             CUserRightTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CUserRightItem>(t, in));
         }},
        {"schedule name, 300 bytes cut to 251",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_schedule_name>();
             in.itemID = 31;
             SET_TEXT(in.name, std::string(300, 's'));
             CSchNameTable t(c);
             // The input already holds the name as its buffer cut it, so it can be compared
             // directly with the row that was read.
             return std::make_pair(Bytes(in), RoundTrip64<CSchNameItem>(
                                                  t, in, [](CSchNameTable& tt, CSchNameItem& i) {
                                                      return tt.AddRecord(i);
                                                  }));
         }},
        {"time section keeps RESERVE_FIELD apart from WEEK_DAY",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_schedule_time_section>();
             in.itemID = 31;
             in.itemType = 1;
             in.weekDay = 6;
             in.startTime = 3600;
             in.endTime = 86400;
             // A value different from weekDay's 6, so that reading either column in place of the
             // other cannot go unnoticed.
             in.reserveField = 77;
             CSchTimeSceTable t(c);
             return std::make_pair(
                 Bytes(in),
                 RoundTrip64<CSchTimeSecItem>(t, in, [](CSchTimeSceTable& tt, CSchTimeSecItem& i) {
                     // This table takes an array with a count, so the single row is passed as an
                     // array of one.
                     return tt.AddRecord(&i, 1);
                 }));
         }},
        {"motion schedule",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_node_schedule_info>();
             in.nodeID = 41;
             in.scheduleID = 31;
             CScheduleTable t(c);
             // The schedule table has no name until an item id chooses one, and this must happen
             // before the first statement.
             t.SetTableName(1537);
             return std::make_pair(Bytes(in), RoundTrip64<CScheduleItem>(
                                                  t, in, [](CScheduleTable& tt, CScheduleItem& i) {
                                                      return tt.AddRecord(i, i);
                                                  }));
         }},
        {"alarm trigger",
         [](CSQLiteConnect& c) {
             // The trigger table is not part of an empty database. Normally it appears with the
             // first alarm server; here it is created by hand, so that the case needs no server
             // row.
             CTableBase(c).ExecuteSQL(QStringLiteral(
                 "CREATE TABLE T_ALARM_TRIGGER(INDEX_ID long NOT NULL, ADU_NODE_ID long NOT NULL, "
                 "NODE_ID long NOT NULL, ALARM_TYPE BYTE NOT NULL, TRIGGER_TYPE long NOT NULL, "
                 "TRIGGER_INFO_1 long, TRIGGER_INFO_2 long )"));
             auto in = Zeroed<_alarm_trigger_info>();
             in.indexID = 1;
             in.aduNodeID = 2;
             in.nodeID = 3;
             in.alarmType = 4;
             in.triggerType = 200;
             in.triggerInfo1 = 0xFFFFFFFFu;
             in.triggerInfo2 = 6;
             CAlarmTrigTable t(c);
             return std::make_pair(Bytes(in), RoundTrip<CAlarmTrigItem>(t, in));
         }},
        {"partition group keeps its GUID",
         [](CSQLiteConnect& c) {
             auto in = Zeroed<_partition_group>();
             in.storageID = 9;
             in.partitionGroupID = 3;
             // The bytes differ from each other, so a swapped order shows, and the last one is
             // 0xFF to catch a byte that is sign-extended when the GUID becomes text.
             in.partitionGUID = {0xA1B2C3D4, 0x1122, 0x3344, {1, 2, 3, 4, 5, 6, 7, 0xFF}};
             in.groupType = 2;
             CPartitionGroupTable t(c);
             return std::make_pair(Bytes(in),
                                   RoundTrip<CPartitionGroupItem>(
                                       t, in, [](CPartitionGroupTable& tt, CPartitionGroupItem& i) {
                                           return tt.AddRecord(&i, 1);
                                       }));
         }},
    };
    // The cases run in order on one connection, and the rows of earlier cases stay in the
    // database.
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = c.run(m_Connect);
        EXPECT_EQ(result.first.size(), result.second.size());
        // Compared as a bool, so a failure does not print two binary records. The sizes are
        // checked separately above, where the numbers help.
        EXPECT_TRUE(result.first == result.second);
    }
    EXPECT_EQ(One("PRAGMA integrity_check;"), "ok");
}

TEST_F(DbTest, TextsReachTheTableUnchangedAndFindTheirRow)
{
    CDeviceNodeTable table(m_Connect);
    CDeviceNodeItem device;
    device.m_dwDeviceID = 1;
    device.m_strDeviceName = QString::fromUtf8(kUtf8Name.c_str());
    ASSERT_TRUE(table.AddRecord(device));
    // Read back with plain SQL instead of the table class, so an error made the same way in
    // writing and reading cannot cancel itself out.
    EXPECT_EQ(One("SELECT DEVICE_NAME FROM T_DEVICE_NODE;"), kUtf8Name);

    CDeviceNodeItem byName;
    // Only the name is compared. The text with its quote therefore has to pass through the WHERE
    // of the query and of the delete as well.
    byName.m_dwMask = CDeviceNodeItem::MASK_DEVICE_NAME;
    byName.m_strDeviceName = device.m_strDeviceName;
    std::list<CDeviceNodeItem> rows;
    EXPECT_EQ(table.QueryRecord(byName, rows), 1);
    EXPECT_TRUE(table.DeleteRecord(byName));
    EXPECT_EQ(Count("T_DEVICE_NODE"), 0);
    // The DROP TABLE inside the name stayed plain text: the row is gone but the table is still
    // there.
    EXPECT_EQ(One("SELECT COUNT(*) FROM sqlite_master WHERE name='T_DEVICE_NODE';"), "1");
}

TEST_F(DbTest, LongStoredTextsAreReadCutToTheirBuffers)
{
    // The rows are inserted by SQL because a record would already have cut the texts. Names of 80
    // and descriptions of 400 bytes can only be met this way, and so can a NULL name.
    Shell("INSERT INTO T_DEVICE_NODE (DEVICE_ID, DEVICE_NAME) VALUES (1, '" + std::string(80, 'n') +
          "');"
          "INSERT INTO T_CHL_STREAM_INFO VALUES (2, '" +
          std::string(400, 's') +
          "');"
          "INSERT INTO T_USER_INFO (USER_ID, NAME) VALUES (3, NULL);");
    CDeviceNodeItem all;
    all.m_dwMask = 0;
    std::list<CDeviceNodeItem> devices;
    ASSERT_EQ(CDeviceNodeTable(m_Connect).QueryRecord(all, devices), 1);
    EXPECT_EQ(devices.front().m_strDeviceName.toStdString(), std::string(63, 'n'));
    // A row that was read carries the full mask, not the 0 of the item that asked for it.
    EXPECT_EQ(devices.front().m_dwMask, static_cast<tuint32>(CDeviceNodeItem::MASK_ALL));

    CDeviceChStreamItem allStreams;
    allStreams.m_dwMask = 0;
    std::list<CDeviceChStreamItem> streams;
    ASSERT_EQ(CDeviceChStreamTable(m_Connect).QueryRecord(allStreams, streams), 1);
    // 400 bytes in the column, 251 in the row: the cut happens on reading and does not need the
    // writing side.
    EXPECT_EQ(streams.front().m_strStreamInfo.size(), 251);

    CUserInfoItem allUsers;
    allUsers.m_dwMask = 0;
    std::list<CUserInfoItem> users;
    ASSERT_EQ(CUserInfoTable(m_Connect).QueryRecord(allUsers, users), 1);
    // NULL is read as an empty text and the row still counts as found.
    EXPECT_TRUE(users.front().m_strName.isEmpty());
}

// Column names of a SQL text in order, with its number of values.
std::string Shape(const CSqlText& sql)
{
    // simplified() folds runs of blanks and trims the ends, so the expected texts do not depend on
    // spacing. An empty text gives " #0", a bare SET gives "SET #0".
    return sql.GetText().simplified().toStdString() + " #" + std::to_string(sql.GetValues().size());
}

TEST_F(DbTest, MasksChooseTheColumnsOfWhereAndSetTexts)
{
    // The cases share these items by reference. Each lambda sets its mask immediately before it
    // builds the text, so no case depends on the one before it.
    CDeviceNodeItem device;
    CDeviceChlsItem channel;
    CAreaInfoItem area;
    CUserInfoItem user;
    CPartitionGroupItem group;
    CUserRightItem right;

    struct Case
    {
        const char* name;
        std::function<CSqlText()> build;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"mask 0: no WHERE",
         [&] {
             // No text at all, not even the word WHERE: this is how a query asks for all rows.
             device.m_dwMask = 0;
             return device.GetMaskConditonString();
         },
         " #0"},
        {"device key alone has no AND",
         [&] {
             device.m_dwMask = 0x1;
             return device.GetMaskConditonString();
         },
         "WHERE DEVICE_ID=? #1"},
        {"device 0xFF is eight clauses, not the all-columns form",
         [&] {
             // Each of the eight low bits adds its own clause. The two alarm columns are missing,
             // because for devices only 0xFFFF stands for all columns.
             device.m_dwMask = 0xFF;
             return device.GetMaskConditonString();
         },
         "WHERE DEVICE_ID=? AND DEVICE_IP=? AND DEVICE_PORT=? AND DEVICE_NAME=? AND "
         "DEVICE_CHANNELS=? AND USER_NAME=? AND USER_PWD=? AND DEVICE_NODE_TYPE=? #8"},
        {"device 0xFFFF compares all ten columns",
         [&] {
             device.m_dwMask = 0xFFFF;
             return device.GetMaskConditonString();
         },
         "WHERE DEVICE_ID=? AND DEVICE_IP=? AND DEVICE_PORT=? AND DEVICE_NAME=? AND "
         "DEVICE_CHANNELS=? AND USER_NAME=? AND USER_PWD=? AND DEVICE_NODE_TYPE=? AND "
         "ALARM_IN_NUM=? AND ALARM_OUT_NUM=? #10"},
        {"channel 0x100 is Mobile_Stream alone",
         [&] {
             // One bit above 0xFF, so this column can be chosen alone only with a ninth bit.
             channel.m_dwMask = 0x100;
             return channel.GetMaskConditonString();
         },
         "WHERE Mobile_Stream=? #1"},
        {"channel 0xFF covers all nine, name before stream count",
         [&] {
             // For channels 0xFF is the value for all columns. It includes Mobile_Stream although
             // the bit of that column, 0x100, is not in it, which differs from the device rows
             // above.
             channel.m_dwMask = 0xFF;
             return channel.GetMaskConditonString();
         },
         "WHERE NODE_ID=? AND CHL_NUMBER=? AND NODE_PARENT_ID=? AND CHANNEL_NAME=? AND "
         "Stream_Count=? AND Main_Stream=? AND First_Sub_Stream=? AND Rec_Stream=? AND "
         "Mobile_Stream=? #9"},
        {"area key is the second column",
         [&] {
             // Bit 0x1 belongs to the parent id, so the key of this table is 0x2 and not 0x1 as in
             // most of the others.
             area.m_dwMask = 0x2;
             return area.GetMaskConditonString();
         },
         "WHERE Node_ID=? #1"},
        {"area SET has no key term",
         [&] {
             // Three bits but two values: the key column identifies the row and is left out of the
             // SET.
             area.m_dwMask = 0x7;
             return area.GetMaskUpdateString();
         },
         "SET Parent_Node_ID=?, Node_Name=? #2"},
        {"device SET of a key-only mask stays a bare SET",
         [&] {
             // The key is dropped and nothing remains to be set. The text is not valid SQL, so a
             // modify with such a mask fails in the database.
             device.m_dwMask = 0x1;
             return device.GetMaskUpdateString();
         },
         "SET #0"},
        {"unknown user bit 0x800 leaves a bare WHERE",
         [&] {
             // 0x800 lies in the gap between the low eleven bits and the four flag bits from
             // 0x8000 on. The lone WHERE makes the statement fail; an empty text would have
             // matched every user.
             user.m_dwMask = 0x800;
             return user.GetMaskConditonString();
         },
         "WHERE #0"},
        {"user flag bits alone",
         [&] {
             user.m_dwMask = 0x40000;
             return user.GetMaskConditonString();
         },
         "WHERE LOCK_AND_UNLOCK_FLAG=? #1"},
        {"right mask term holds both halves",
         [&] {
             // 0x5 is 0x1 for the user and 0x4 for the right. The second bit yields two terms, one
             // for each half, so two bits bring three values.
             right.m_dwMask = 0x5;
             return right.GetMaskConditonString();
         },
         "WHERE USER_ID=? AND LOWBIT_RIGHT=? AND HIGHBIT_RIGHT=? #3"},
        {"right SET without the right bit is bare",
         [&] {
             // 0x3 holds only the two key bits, user and node, so there is nothing to set.
             right.m_dwMask = 0x3;
             return right.GetMaskUpdateString();
         },
         "SET #0"},
        {"partition kind change",
         [&] {
             // Bit 8 is the kind of the group, the only column that the modify further down
             // changes.
             group.m_dwMask = 8;
             return group.GetMaskUpdateString();
         },
         "SET DEFAULT_GROUP=? #1"},
        {"partition storage id alone",
         [&] {
             group.m_dwMask = 1;
             return group.GetMaskConditonString();
         },
         "WHERE STROAGE_ID=? #1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shape(c.build()), c.expected);
    }

    // The all-columns value and all fifteen bits name the same user columns, in one order.
    user.m_dwMask = 0xffff;
    // Both texts are built now because they follow the item's current mask, which changes two
    // lines further on.
    const CSqlText allWhere = user.GetMaskConditonString();
    const CSqlText allSet = user.GetMaskUpdateString();
    // 0x787FF is the low eleven bits plus the four flags 0x8000 to 0x40000, fifteen in all. 0xffff
    // lacks the upper three flags and still has to cover their columns.
    user.m_dwMask = 0x787FF;
    EXPECT_EQ(Shape(user.GetMaskConditonString()), Shape(allWhere));
    EXPECT_EQ(Shape(user.GetMaskUpdateString()), Shape(allSet));
}

TEST_F(DbTest, ModifyLeavesTheKeyMaskAndRefusesAnEmptySet)
{
    struct Case
    {
        const char* name;
        // Runs one modify with the given mask and returns its result together with the mask it
        // leaves in the item.
        std::function<std::pair<bool, tuint32>(tuint32 mask)> modify;
        // The mask that the item must hold after the call, whatever it held before: ModifyRecord
        // reduces it to the key to build its WHERE.
        tuint32 keyMask;
        const char* emptyMessage;
    };
    CSQLiteConnect& c = m_Connect;
    const std::vector<Case> cases = {
        {"device",
         [&](tuint32 m) {
             CDeviceNodeItem i;
             i.m_dwMask = m;
             // The result is stored first because the arguments of make_pair are evaluated in no
             // fixed order; the mask could otherwise be read before the call has changed it.
             bool r = CDeviceNodeTable(c).ModifyRecord(i);
             return std::make_pair(r, i.m_dwMask);
         },
         0x1, "修改记录内容不能为空!"},
        {"channel",
         [&](tuint32 m) {
             CDeviceChlsItem i;
             i.m_dwMask = m;
             bool r = CDeviceChlsTable(c).ModifyRecord(i);
             return std::make_pair(r, i.m_dwMask);
         },
         0x1, "修改记录操作,内容不能为空!"},
        {"stream",
         [&](tuint32 m) {
             CDeviceChStreamItem i;
             i.m_dwMask = m;
             bool r = CDeviceChStreamTable(c).ModifyRecord(i);
             return std::make_pair(r, i.m_dwMask);
         },
         0x1, "修改记录操作,内容不能为空!"},
        {"sensor",
         [&](tuint32 m) {
             CDeviceSensorItem i;
             i.m_dwMask = m;
             bool r = CDeviceSensorTable(c).ModifyRecord(i);
             return std::make_pair(r, i.m_dwMask);
         },
         0x1, "修改记录操作,内容不能为空!"},
        {"area",
         [&](tuint32 m) {
             CAreaInfoItem i;
             i.m_dwMask = m;
             bool r = CAreaInfoTable(c).ModifyRecord(i);
             // The key of an area is its second column, hence 0x2 below.
             return std::make_pair(r, i.m_dwMask);
         },
         0x2, "修改记录操作,内容不能为空!"},
        {"storage server",
         [&](tuint32 m) {
             CMSUServersItem i;
             i.m_dwMask = m;
             bool r = CMSUServersTable(c).ModifyRecord(i);
             return std::make_pair(r, i.m_dwMask);
         },
         0x1, "修改记录内容不能为空!"},
        {"transfer server",
         [&](tuint32 m) {
             CMDUServersItem i;
             i.m_dwMask = m;
             bool r = CMDUServersTable(c).ModifyRecord(i);
             return std::make_pair(r, i.m_dwMask);
         },
         0x1, "修改记录内容不能为空!"},
        {"other server",
         [&](tuint32 m) {
             COtherServersItem i;
             i.m_dwMask = m;
             bool r = COtherServersTable(c).ModifyRecord(i);
             return std::make_pair(r, i.m_dwMask);
         },
         0x1, "修改记录内容不能为空!"},
        {"user",
         [&](tuint32 m) {
             CUserInfoItem i;
             i.m_dwMask = m;
             bool r = CUserInfoTable(c).ModifyRecord(i);
             return std::make_pair(r, i.m_dwMask);
         },
         0x1, "修改记录内容不能为空!"},
        {"right",
         [&](tuint32 m) {
             CUserRightItem i;
             i.m_dwMask = m;
             bool r = CUserRightTable(c).ModifyRecord(i);
             // A right is identified by user and node together, so two key bits remain.
             return std::make_pair(r, i.m_dwMask);
         },
         0x3, "修改记录内容不能为空!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            CLogCapture log;
            // With mask 0 there is nothing to set. The call is refused with its own message and no
            // statement reaches SQLite, but the mask is still changed to the key.
            const auto result = k.modify(0);
            EXPECT_FALSE(result.first);
            EXPECT_EQ(result.second, k.keyMask);
            EXPECT_EQ(log.Occurrences(k.emptyMessage), 1);
            EXPECT_EQ(log.Occurrences("SQLite Error"), 0);
        }
        // Every column: runs (no row matches, which is no failure).
        const auto all = k.modify(0xFFFF);
        // The tables are empty, so the update touches no row. The result says that the statement
        // ran, not that a row was found.
        EXPECT_TRUE(all.first);
        EXPECT_EQ(all.second, k.keyMask);
    }
    // A key bit alone leaves a bare SET: the statement runs and fails.
    CLogCapture log;
    CMSUServersItem server;
    // The mask is not 0, so the check for an empty change lets it pass. The missing columns are
    // noticed only by SQLite, which logs one error.
    server.m_dwMask = CMSUServersItem::MASK_KEY;
    EXPECT_FALSE(CMSUServersTable(m_Connect).ModifyRecord(server));
    EXPECT_EQ(log.Occurrences("SQLite Error"), 1);
}

TEST_F(DbTest, ServerModifyWritesEveryNonKeyColumn)
{
    CMDUServersTable table(m_Connect);
    CMDUServersItem server;
    server.m_dwNodeID = 11;
    server.m_strNodeName = QStringLiteral("old");
    server.m_usNodePort = 80;
    ASSERT_TRUE(table.AddRecord(server));
    server.m_strNodeName = QStringLiteral("new");
    server.m_usNodePort = 60000;
    server.m_usNodeType = 4609;
    // Name, type and port are to be written; the key bit in the mask only serves to find the row.
    server.m_dwMask = CMDUServersItem::MASK_ALL;
    ASSERT_TRUE(table.ModifyRecord(server));
    // The mask now holds the key alone. A caller that reuses the item has to set it again before
    // the next modify.
    EXPECT_EQ(server.m_dwMask, 1u);
    // The port is read by SQL and must stand in the table as 60000 itself, not as a negative
    // number that only the class would turn back.
    EXPECT_EQ(One("SELECT NODE_ID, NODE_NAME, NODE_TYPE, NODE_PORT FROM T_DISPATCH_SERVERS;"),
              "11|new|4609|60000");
}

TEST_F(DbTest, TreeTablesStoreTheParentFirstAndModifyMovesTheChild)
{
    // The values go in by column position, parent 7 before child 5. The item must assign them the
    // right way round, which a round trip through the class alone could not prove.
    Shell("INSERT INTO T_AREA_TREE VALUES (7, 5);");
    CDisptchTreeTable tree(m_Connect, false);
    CDisptchTreeItem all;
    all.m_dwMask = 0;
    std::list<CDisptchTreeItem> rows;
    ASSERT_EQ(tree.QueryRecord(all, rows), 1);
    EXPECT_EQ(rows.front().m_dwChildID, 5u);
    EXPECT_EQ(rows.front().m_dwParentID, 7u);

    CDisptchTreeItem move;
    // The row is found by its child 5, and the parent is the part that changes from 7 to 9.
    move.m_dwChildID = 5;
    move.m_dwParentID = 9;
    move.m_dwMask = 255;
    ASSERT_TRUE(tree.ModifyRecord(move));
    // Here the caller's mask survives the call, unlike the tables above that reduce it to the key.
    EXPECT_EQ(move.m_dwMask, 255u);
    EXPECT_EQ(One("SELECT * FROM T_AREA_TREE;"), "9|5");
    // The other tree table has the same row type but must not be touched.
    EXPECT_EQ(Count("T_DISPTCH_TREE"), 0);
}

TEST_F(DbTest, AlarmServersShareOneTriggerTableAndKeepEachOthersTriggers)
{
    COtherServersTable servers(m_Connect);
    auto server = [](tuint32 id, tuint16 type) {
        COtherServersItem item;
        item.m_dwServerID = id;
        item.m_usNodeType = type;
        return item;
    };
    auto tableExists = [this] {
        return One("SELECT COUNT(*) FROM sqlite_master WHERE name='T_ALARM_TRIGGER';") == "1";
    };
    // Type 10 is no alarm server, so the trigger table does not appear.
    ASSERT_TRUE(servers.AddRecord(server(1, 10)));
    EXPECT_FALSE(tableExists());

    CLogCapture log;
    ASSERT_TRUE(servers.AddRecord(server(2, 11)));
    ASSERT_TRUE(tableExists());
    // The second alarm server finds the table in place. Trying to create it again would log an
    // error, which the checks at the end would notice.
    ASSERT_TRUE(servers.AddRecord(server(3, 11)));
    // One trigger for each alarm server; the second column names the server it belongs to.
    Shell("INSERT INTO T_ALARM_TRIGGER VALUES (1, 2, 10, 1, 1, 0, 0);"
          "INSERT INTO T_ALARM_TRIGGER VALUES (2, 3, 10, 1, 1, 0, 0);");

    // Server 3 stops being an alarm server for a moment. The table must stay because server 2
    // still needs it, and the trigger of server 3 stays as well, as the rows read further down
    // show.
    COtherServersItem modified = server(3, 10);
    modified.m_dwMask = COtherServersItem::MASK_ALL;
    ASSERT_TRUE(servers.ModifyRecord(modified));
    EXPECT_TRUE(tableExists());
    modified = server(3, 11);
    modified.m_dwMask = COtherServersItem::MASK_ALL;
    ASSERT_TRUE(servers.ModifyRecord(modified));

    COtherServersItem first = server(2, 11);
    first.m_dwMask = COtherServersItem::MASK_KEY;
    // Takes only the triggers of server 2 along. Server 3 is still an alarm server, so the table
    // and its own trigger remain.
    ASSERT_TRUE(servers.DeleteRecord(first));
    EXPECT_TRUE(tableExists());
    EXPECT_EQ(Rows("SELECT INDEX_ID, ADU_NODE_ID FROM T_ALARM_TRIGGER;"),
              std::vector<std::string>{"2|3"});

    COtherServersItem last = server(3, 11);
    last.m_dwMask = COtherServersItem::MASK_KEY;
    // No alarm server is left after this, so the table goes too.
    ASSERT_TRUE(servers.DeleteRecord(last));
    EXPECT_FALSE(tableExists());
    // The log has been captured since the first alarm server was added, so this covers every step
    // from there on.
    EXPECT_EQ(log.Occurrences("SQLite Error"), 0);
    EXPECT_EQ(log.Occurrences("不成功"), 0);
    // What remains is server 1, the one of type 10.
    EXPECT_EQ(Count("T_OTHER_SERVERS"), 1);
}

TEST_F(DbTest, TriggerModifyFindsTheRuleByItsKeyColumns)
{
    COtherServersItem alarm;
    alarm.m_dwServerID = 2;
    alarm.m_usNodeType = 11;
    // Adding a type 11 server is what creates the trigger table that the rest of the test works
    // on.
    ASSERT_TRUE(COtherServersTable(m_Connect).AddRecord(alarm));
    CAlarmTrigTable triggers(m_Connect);
    // The call has no effect here: whatever id is given, the trigger table keeps its one name.
    triggers.SetTableName(123);
    EXPECT_STREQ(triggers.GetTableName(), "T_ALARM_TRIGGER");
    CAlarmTrigItem rule;
    rule.m_dwIndexID = 1;
    rule.m_dwAduNodeID = 2;
    rule.m_dwNodeID = 3;
    rule.m_byAlarmType = 4;
    rule.m_dwTriggerType = 5;
    ASSERT_TRUE(triggers.AddRecord(rule));

    // Keeps all five key columns of the rule and changes only the two info values, so it must find
    // the row.
    CAlarmTrigItem change = rule;
    change.m_dwTriggerInfo1 = 8;
    change.m_dwTriggerInfo2 = 9;
    ASSERT_TRUE(triggers.ModifyRecord(change));
    // With trigger type 6 in place of 5 no row matches. The modify still reports success, but its
    // 100 must not reach the table.
    CAlarmTrigItem otherType = change;
    otherType.m_dwTriggerType = 6;
    otherType.m_dwTriggerInfo1 = 100;
    ASSERT_TRUE(triggers.ModifyRecord(otherType));
    EXPECT_EQ(One("SELECT * FROM T_ALARM_TRIGGER;"), "1|2|3|4|5|8|9");
}

TEST_F(DbTest, ScheduleTablesAreChosenByItemId)
{
    struct Case
    {
        // Applied one after another to the same table object. The pair {1538, 5} shows that an
        // unknown id does not take away a name already chosen.
        std::vector<int> ids;
        const char* table;
        bool logged;
    };
    const Case cases[] = {
        {{771}, "T_RECORD_SCHEDULE_INFO", false},
        {{1537}, "T_MOTION_SCHEDULE_INFO", false},
        {{1538, 5}, "T_SENSOR_SCHEDULE_INFO", false},
        {{5}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        CLogCapture log;
        CScheduleTable table(m_Connect);
        for (int id : c.ids)
            table.SetTableName(id);
        EXPECT_EQ(table.GetTableName().toStdString(), c.table);
        // The message comes only if the table is still without a name after the call, so the 5
        // that follows 1538 logs nothing.
        EXPECT_EQ(log.Occurrences(" 表名不能为空!"), c.logged ? 1 : 0);
    }

    CScheduleTable unnamed(m_Connect);
    CScheduleItem item;
    CLogCapture log;
    // The insert is not held back for want of a name. The statement goes out without a table and
    // SQLite refuses it, once.
    EXPECT_FALSE(unnamed.AddRecord(item, item));
    EXPECT_EQ(log.Occurrences("SQLite Error"), 1);
}

TEST_F(DbTest, LinkAndSectionTablesDeleteByTheirConditions)
{
    // Every table gets at least one row that must survive its delete, except the partition group,
    // where a condition that does not match is tried instead.
    Shell("INSERT INTO T_MAP_INFO VALUES (1, 50, 0);"
          "INSERT INTO T_MAP_INFO VALUES (2, 50, 0);"
          "INSERT INTO T_MAP_INFO VALUES (3, 51, 0);"
          "INSERT INTO T_STORAGE_CHANNEL VALUES (1, 2, 3);"
          "INSERT INTO T_STORAGE_CHANNEL VALUES (1, 2, 4);"
          "INSERT INTO T_SCHEDULE_INFO VALUES (31, 0, 0, 0, 86400, 0);"
          "INSERT INTO T_SCHEDULE_INFO VALUES (31, 0, 1, 0, 86400, 0);"
          "INSERT INTO T_SCHEDULE_INFO VALUES (32, 0, 1, 0, 86400, 0);"
          "INSERT INTO T_PARTITION_GROUP_INFO VALUES (5, 3, "
          "'{00000001-0000-0000-0000-000000000000}', 1);");

    CMapInfoItem map;
    map.m_dwVirtualID = 50;
    // A condition on a column other than the key: virtual id 50 occurs in two rows and both must
    // go.
    map.m_dwMask = CMapInfoItem::MASK_VIRTUAL_ID;
    ASSERT_TRUE(CMapInfoTable(m_Connect).DeleteRecord(map));
    EXPECT_EQ(Rows("SELECT NODE_ID FROM T_MAP_INFO;"), std::vector<std::string>{"3"});

    CStorageChannelTable links(m_Connect);
    CStorageChannelItem link;
    link.m_dwChannelID = 1;
    link.m_dwStorageID = 2;
    // Channel and storage are the same in both rows, so only the partition tells them apart. Row
    // 1|2|3 must stay.
    link.m_dwPartitionID = 4;
    // A link cannot be modified, only added and deleted; the call fails and leaves both rows as
    // they are.
    EXPECT_FALSE(links.ModifyRecord(link));
    ASSERT_TRUE(links.DeleteRecord(link));
    EXPECT_EQ(Rows("SELECT * FROM T_STORAGE_CHANNEL;"), std::vector<std::string>{"1|2|3"});

    CSchTimeSceTable sections(m_Connect);
    // An empty list of sections counts as success, and the null pointer is not read when the count
    // is 0.
    EXPECT_TRUE(sections.AddRecord(nullptr, 0));
    CSchTimeSecItem schedule;
    schedule.m_dwItemID = 31;
    // Deletes by schedule, so both sections of 31 go in one call while the one of 32 stays.
    schedule.m_ullMask = CSchTimeSecItem::MASK_ITEM_ID;
    ASSERT_TRUE(sections.DeleteRecord(schedule));
    EXPECT_EQ(Rows("SELECT ITEM_ID FROM T_SCHEDULE_INFO;"), std::vector<std::string>{"32"});

    CPartitionGroupTable groups(m_Connect);
    EXPECT_TRUE(groups.AddRecord(nullptr, 0));
    CPartitionGroupItem entry;
    entry.m_dwStorageID = 5;
    entry.m_dwGroupID = 3;
    entry.m_guidPartition = {1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    // The stored row has kind 1. With MASK_ALL the kind is compared too, so the delete runs,
    // matches nothing and still returns true.
    entry.m_byGroupKind = 2;
    entry.m_dwMask = CPartitionGroupItem::MASK_ALL;
    ASSERT_TRUE(groups.DeleteRecord(entry));
    EXPECT_EQ(Count("T_PARTITION_GROUP_INFO"), 1) << "another kind matches no row";
    CPartitionGroupItem condition = entry;
    // 7 is storage, group and GUID without the kind, so this condition does find the row.
    condition.m_dwMask = 7;
    CPartitionGroupItem kind = entry;
    // The second item supplies the SET: mask 8 takes only its kind, which changes from 1 to 2.
    kind.m_dwMask = 8;
    ASSERT_TRUE(groups.ModifyRecord(condition, kind));
    EXPECT_EQ(One("SELECT * FROM T_PARTITION_GROUP_INFO;"),
              "5|3|{00000001-0000-0000-0000-000000000000}|2");
    CLogCapture log;
    // An empty SET part is refused with the message even though the condition is complete.
    kind.m_dwMask = 0;
    EXPECT_FALSE(groups.ModifyRecord(condition, kind));
    EXPECT_EQ(log.Occurrences("修改记录内容不能为空!"), 1);
}

TEST_F(DbTest, VersionRowIsInsertedWholeAndNeverModified)
{
    CUlmoSysInfoTable table(m_Connect);
    CUlmoSysInfoItem row;
    row.m_dwHighVersion = 1;
    row.m_strDatabaseDate = QStringLiteral("2024-01-01");
    row.m_strIdentification = QStringLiteral("{X}");
    // The insert does not look at the mask: even with 0 all columns are written, as the texts read
    // back below show.
    row.m_dwMask = 0;
    ASSERT_TRUE(table.AddRecord(row));
    // The call fails although the row exists; the two texts read afterwards are the ones first
    // inserted.
    EXPECT_FALSE(table.ModifyRecord(row));
    CUlmoSysInfoItem all;
    all.m_dwMask = 0;
    std::list<CUlmoSysInfoItem> rows;
    ASSERT_EQ(table.QueryRecord(all, rows), 1);
    EXPECT_EQ(rows.front().m_strDatabaseDate.toStdString(), "2024-01-01");
    EXPECT_EQ(rows.front().m_strIdentification.toStdString(), "{X}");
}

} // namespace
