// Every column of every table, named once in its row item's column list: the list covers each
// column of the schema at its position, a row written by SQL reads back column by column
// through the table class, and the row added again through the table class writes every column.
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
#include "ConfigPackItemID.h"
#include "DbTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

// A column as the item's list gives it, with the item's value in its text form.
struct ListedColumn
{
    std::string name;
    // Counted from 1, while the schema's own column numbers start at 0, so the test adds 1 to
    // those before comparing.
    int position;
    std::string value;
};

// The call passes a literal 0, which fits int exactly, so this overload wins wherever the item has
// an m_ullMask. For an item without that member the return type cannot be formed, the overload
// drops out, and the long one is taken instead. An item with neither mask fails to compile.
template <class Item>
auto AllRows(Item& item, int) -> decltype(item.m_ullMask, void())
{
    item.m_ullMask = 0;
}
template <class Item>
void AllRows(Item& item, long)
{
    item.m_dwMask = 0;
}

// Walks the item type's static column list and turns each value into text, so that numbers,
// strings and GUIDs can all be compared with what the SQL row was given.
template <class Item>
std::vector<ListedColumn> Listed(const Item& item)
{
    std::vector<ListedColumn> columns;
    for (const CColumn<Item>& column : Item::Columns().Columns())
        columns.push_back({column.name, column.position,
                           column.value(item).toString().toStdString()});
    return columns;
}

// One table's checks with the item and table types hidden behind std::function, so that tables of
// unrelated classes fit in one vector and run through the same loop.
struct TableCase
{
    const char* name;
    std::string table;
    // Schema columns the client never names.
    std::set<std::string> unnamed;
    // The only row of the table, read through the table class.
    std::function<std::vector<ListedColumn>(CSQLiteConnect&)> read;
    // Reads the only row through the table class, deletes it by SQL and adds it again through
    // the table class.
    std::function<bool(CSQLiteConnect&, const std::string& table)> readAndAddBack;
};

// A factory instead of a table object, because each read or add builds its own table on the
// connection it is given, and some classes need an extra constructor argument or a call after
// construction.
template <class Table>
using MakeTable = std::function<std::unique_ptr<Table>(CSQLiteConnect&)>;

// Only Item is named at the call; Table is deduced from the type of `make`. A bare lambda has no
// std::function type to deduce from, which is why the calls below that pass lambdas wrap them in
// MakeTable or std::function first.
template <class Item, class Table>
TableCase Case(const char* name, const std::string& table, MakeTable<Table> make,
               std::function<bool(Table&, const Item&)> add,
               std::set<std::string> unnamed = {})
{
    // Captures `make` by value, since the closures stored in the TableCase outlive this call. Any
    // row count other than one is a failure: none means the row was not found, and two or more
    // would leave it open which row was compared.
    auto readOne = [make](CSQLiteConnect& connect, Item& row) {
        const std::unique_ptr<Table> rows = make(connect);
        Item all;
        AllRows(all, 0);
        std::list<Item> found;
        rows->QueryRecord(all, found);
        if (found.size() != 1)
            return false;
        row = found.front();
        return true;
    };
    TableCase c;
    c.name = name;
    c.table = table;
    c.unnamed = std::move(unnamed);
    // A failed read becomes an empty list, which the test catches with its check that the list is
    // not empty.
    c.read = [readOne](CSQLiteConnect& connect) {
        Item row;
        return readOne(connect, row) ? Listed(row) : std::vector<ListedColumn>();
    };
    // Here `name` is the table name handed in by the test and hides the outer `name`, which is the
    // label of the case.
    c.readAndAddBack = [readOne, make, add](CSQLiteConnect& connect, const std::string& name) {
        Item row;
        if (!readOne(connect, row))
            return false;
        const std::unique_ptr<Table> rows = make(connect);
        // The delete has to succeed before the add runs. Otherwise the row written by SQL would
        // still be there, and the later comparison could pass on the old values.
        return rows->ExecuteSQL(QString::fromStdString("DELETE FROM " + name)) != 0 &&
               add(*rows, row);
    };
    return c;
}

template <class Table>
MakeTable<Table> Plain()
{
    return [](CSQLiteConnect& connect) { return std::make_unique<Table>(connect); };
}

// Serves the tables whose AddRecord takes a single row; those with another signature bring their
// own lambda in the case list.
template <class Table, class Item>
std::function<bool(Table&, const Item&)> AddOne()
{
    return [](Table& table, const Item& row) { return table.AddRecord(row); };
}

// Splits a row at each bar and keeps empty fields. getline yields nothing after a final bar, so
// the check after the loop adds that last field: "a||b" gives three parts, and "a|" gives "a" and
// an empty one. Without it a row ending in an empty column would come out one short. An empty row
// gives no parts.
std::vector<std::string> Split(const std::string& row)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(row);
    while (std::getline(in, part, '|'))
        parts.push_back(part);
    if (!row.empty() && row.back() == '|')
        parts.emplace_back();
    return parts;
}

// A value for column `index` of a schema column of `type`, distinct from the other columns'
// and small enough for the narrowest member that may hold it.
std::string ValueFor(const std::string& column, const std::string& type, int index)
{
    // The product is reduced first, then 11 is added, so results run from 11 to 200 and fit an
    // unsigned byte. 13 and 190 share no factor, so no value repeats within 190 columns: index 1
    // gives 24, index 14 gives 193, and index 15 gives 195 % 190 + 11 = 16.
    if (type != "TEXT")
        return std::to_string(11 + index * 13 % 190);
    // A GUID column needs text that parses as a GUID. It is in upper case with braces, the form
    // StringFromGUID writes, so it also compares equal after a conversion there and back. One
    // digit of the index completes the last group of twelve.
    if (column.find("GUID") != std::string::npos)
        return "{0123ABCD-4567-89EF-0123-456789ABCDE" + std::to_string(index % 10) + "}";
    return "c" + std::to_string(index);
}

} // namespace

// Each direction is checked against plain SQL: a row inserted by SQL is read through the class,
// and a row added through the class is read by SQL. Checking the class only against itself would
// miss two columns swapped in both reading and writing, since the two errors cancel out.
TEST_F(DbTest, EveryColumnOfEveryTableIsReadAndWrittenAtItsPosition)
{
    const std::vector<TableCase> cases = {
        Case<CDeviceNodeItem>("device", "T_DEVICE_NODE", Plain<CDeviceNodeTable>(),
                              AddOne<CDeviceNodeTable, CDeviceNodeItem>()),
        Case<CDeviceChlsItem>("channel", "T_DEVICE_CHLS_INFO", Plain<CDeviceChlsTable>(),
                              AddOne<CDeviceChlsTable, CDeviceChlsItem>()),
        Case<CDeviceChStreamItem>("channel streams", "T_CHL_STREAM_INFO",
                                  Plain<CDeviceChStreamTable>(),
                                  AddOne<CDeviceChStreamTable, CDeviceChStreamItem>()),
        Case<CDeviceSensorItem>("sensor", "T_DEVICE_SENSOR_INFO", Plain<CDeviceSensorTable>(),
                                AddOne<CDeviceSensorTable, CDeviceSensorItem>()),
        Case<CAreaInfoItem>("area", "T_VIEW_AREA_INFO", Plain<CAreaInfoTable>(),
                            AddOne<CAreaInfoTable, CAreaInfoItem>()),
        Case<CMSUServersItem>("storage server", "T_STORAGE_SERVERS", Plain<CMSUServersTable>(),
                              AddOne<CMSUServersTable, CMSUServersItem>()),
        // Its binding once left NODE_IP out of the row it read.
        Case<CMDUServersItem>("transfer server, NODE_IP read back", "T_DISPATCH_SERVERS",
                              Plain<CMDUServersTable>(),
                              AddOne<CMDUServersTable, CMDUServersItem>()),
        Case<COtherServersItem>("other server", "T_OTHER_SERVERS", Plain<COtherServersTable>(),
                                AddOne<COtherServersTable, COtherServersItem>()),
        Case<CMapInfoItem>("map", "T_MAP_INFO", Plain<CMapInfoTable>(),
                           AddOne<CMapInfoTable, CMapInfoItem>()),
        Case<CDisptchTreeItem>(
            "dispatch tree", "T_DISPTCH_TREE",
            MakeTable<CDisptchTreeTable>(
                [](CSQLiteConnect& c) { return std::make_unique<CDisptchTreeTable>(c, true); }),
            AddOne<CDisptchTreeTable, CDisptchTreeItem>()),
        Case<CDisptchTreeItem>(
            "area tree", "T_AREA_TREE",
            MakeTable<CDisptchTreeTable>(
                [](CSQLiteConnect& c) { return std::make_unique<CDisptchTreeTable>(c, false); }),
            AddOne<CDisptchTreeTable, CDisptchTreeItem>()),
        Case<CStorageChannelItem>("storage channel", "T_STORAGE_CHANNEL",
                                  Plain<CStorageChannelTable>(),
                                  AddOne<CStorageChannelTable, CStorageChannelItem>()),
        Case<CPartitionGroupItem>(
            "partition group, GUID text", "T_PARTITION_GROUP_INFO", Plain<CPartitionGroupTable>(),
            std::function<bool(CPartitionGroupTable&, const CPartitionGroupItem&)>(
                [](CPartitionGroupTable& t, const CPartitionGroupItem& row) {
                    // This AddRecord takes a pointer and a count, so the one row is passed as an
                    // array of length 1.
                    return t.AddRecord(&row, 1);
                })),
        Case<CUserInfoItem>("user, column 13 never named", "T_USER_INFO", Plain<CUserInfoTable>(),
                            AddOne<CUserInfoTable, CUserInfoItem>(), {"RESERVED"}),
        Case<CUserRightItem>("user right, the mask in two halves", "T_USER_RIGHT_INFO",
                             Plain<CUserRightTable>(), AddOne<CUserRightTable, CUserRightItem>()),
        Case<CSchNameItem>("schedule name", "T_SCHEDULE_NAME", Plain<CSchNameTable>(),
                           AddOne<CSchNameTable, CSchNameItem>()),
        Case<CSchTimeSecItem>(
            "schedule section", "T_SCHEDULE_INFO", Plain<CSchTimeSceTable>(),
            std::function<bool(CSchTimeSceTable&, const CSchTimeSecItem&)>(
                [](CSchTimeSceTable& t, const CSchTimeSecItem& row) {
                    return t.AddRecord(&row, 1);
                })),
        Case<CScheduleItem>(
            "motion schedule", "T_MOTION_SCHEDULE_INFO",
            MakeTable<CScheduleTable>([](CSQLiteConnect& c) {
                // The class learns which schedule table it works on only through SetTableName. The
                // factory makes that call for every object, because reading and adding back each
                // use new ones.
                auto table = std::make_unique<CScheduleTable>(c);
                table->SetTableName(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_MOTION_SCHEDULE);
                return table;
            }),
            std::function<bool(CScheduleTable&, const CScheduleItem&)>(
                [](CScheduleTable& t, const CScheduleItem& row) { return t.AddRecord(row, row); })),
        Case<CUlmoSysInfoItem>("version", "T_VERSION_INFO", Plain<CUlmoSysInfoTable>(),
                               AddOne<CUlmoSysInfoTable, CUlmoSysInfoItem>()),
        Case<CAlarmTrigItem>("alarm trigger", "T_ALARM_TRIGGER", Plain<CAlarmTrigTable>(),
                             AddOne<CAlarmTrigTable, CAlarmTrigItem>()),
    };
    // The trigger table comes with the first alarm server.
    COtherServersItem alarmServer;
    alarmServer.m_dwServerID = 900;
    // The node type is what makes this row an alarm server; the id is only a key for it.
    alarmServer.m_usNodeType = COtherServersItem::NODE_TYPE_ALARM_SERVER;
    ASSERT_TRUE(COtherServersTable(m_Connect).AddRecord(alarmServer));
    Shell("DELETE FROM T_OTHER_SERVERS;");

    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The schema's columns: "cid|name|type|notnull|default|pk".
        std::map<std::string, int> positions;
        std::vector<std::string> written;
        std::vector<std::string> names;
        for (const std::string& info : Rows("PRAGMA table_info(" + c.table + ");")) {
            const std::vector<std::string> parts = Split(info);
            // Number, name and type are read below, so at least three fields must be there.
            ASSERT_GE(parts.size(), 3u);
            const int index = std::stoi(parts[0]);
            // Turns the schema's number into the list's counting: column 0 is position 1. `names`
            // and `written` are filled in the same order, so position p belongs to element p - 1.
            positions[parts[1]] = index + 1;
            names.push_back(parts[1]);
            written.push_back(ValueFor(parts[1], parts[2], index));
        }
        // SQLite answers table_info for a table that does not exist with no rows and no error.
        // Without this check such a table would get as far as an INSERT with no values.
        ASSERT_FALSE(names.empty()) << c.table;
        std::string values;
        // Numbers are quoted as well: a column with integer affinity turns '11' back into 11 when
        // it is stored. The generated values contain no quotes, so none need escaping.
        for (size_t i = 0; i < written.size(); ++i)
            values += (i ? ", '" : "'") + written[i] + "'";
        // The INSERT names no columns and so depends on `written` holding one value for each
        // column in schema order. The DELETE before it makes this the only row, as the read
        // requires.
        Shell("DELETE FROM " + c.table + "; INSERT INTO " + c.table + " VALUES (" + values +
              ");");

        const std::vector<ListedColumn> listed = c.read(m_Connect);
        ASSERT_FALSE(listed.empty()) << "the written row was not read";
        std::set<std::string> covered;
        for (const ListedColumn& column : listed) {
            SCOPED_TRACE(column.name);
            covered.insert(column.name);
            // Checked before the lookup below, because operator[] would add an unknown name with
            // position 0.
            ASSERT_EQ(positions.count(column.name), 1u) << "no such column";
            EXPECT_EQ(positions[column.name], column.position);
            EXPECT_EQ(written[static_cast<size_t>(column.position - 1)], column.value);
        }
        // Both counts are 0 or 1, so being unequal means that exactly one holds: a column is
        // either listed or declared unnamed. RESERVED of T_USER_INFO gives 0 and 1 and passes; a
        // forgotten column gives 0 and 0, and one that is both gives 1 and 1, and both fail.
        for (const std::string& name : names)
            EXPECT_NE(covered.count(name), c.unnamed.count(name)) << name << " listed or not";

        ASSERT_TRUE(c.readAndAddBack(m_Connect, c.table));
        const std::vector<std::string> rows = Rows("SELECT * FROM " + c.table + ";");
        ASSERT_EQ(1u, rows.size());
        const std::vector<std::string> stored = Split(rows.front());
        // Guards the indexing below, which takes both lists to be equally long.
        ASSERT_EQ(names.size(), stored.size());
        for (size_t i = 0; i < names.size(); ++i) {
            // The item has no value for an unnamed column, so what the add leaves in it is not
            // compared.
            if (!c.unnamed.count(names[i])) {
                EXPECT_EQ(written[i], stored[i]) << names[i] << " written back";
            }
        }
    }
}
