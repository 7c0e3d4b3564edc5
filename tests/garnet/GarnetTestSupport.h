// Record builders, pack helpers, a recording observer and the fixture shared by the node
// manager suites. Everything goes through the library's exported surface.
#pragma once

#include "CConfigPack.h"
#include "CSysHelper.h"
#include "Garnet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace garnet_test
{

using namespace CONFIGPACK_STRUCT;

// Builds configuration records with known field values, feeds them to the node manager and turns
// what comes back into short strings that the suites compare. Builders such as Device or Link make
// the records, Apply wraps them in a pack for GARNET_UpdateNodeInfo, and a registered
// CRecordingObserver logs the calls this raises. Describe, Records and Ids turn packs and
// iterators back into text or vectors. GarnetTest starts and quits the manager around a test, and
// calls are logged once Watch has registered the observer.
enum : tuint16 { ADD = OPERATOR_ADD, DEL = OPERATOR_DELETE, MOD = OPERATOR_MODIFY };

// Takes the field by reference so that N is its real size. At most N - 1 characters are copied
// into the zeroed field, so the text stays terminated: "abcdef" in a char[4] becomes "abc".
template <size_t N>
void SetText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// The memset also clears padding and the fields not set here, so equal arguments give equal bytes.
// The default type 0x102 is found by IteratorTest both under 0x102 and under 0x101, which selects
// all devices.
inline _ncfg_device_info Device(tuint32 id, const char* name, tuint16 channels = 4,
                                tuint16 type = 0x102)
{
    _ncfg_device_info d;
    std::memset(&d, 0, sizeof(d));
    d.nodeID = id;
    SetText(d.name, name);
    SetText(d.connectIP, "192.168.1.10");
    d.port = 6036;
    d.channelNum = channels;
    SetText(d.userName, "admin");
    SetText(d.password, "secret");
    d.nodeType = type;
    d.sensorInNum = 2;
    d.alarmOutNum = 1;
    return d;
}

// Three ids of the same type follow one another, so a swap compiles silently. Channel(5, 1, 101,
// "C1") is channel 1 of device 5 and becomes node 101.
inline _ncfg_device_ch_info Channel(tuint32 deviceID, tuint32 number, tuint32 id, const char* name)
{
    _ncfg_device_ch_info c;
    std::memset(&c, 0, sizeof(c));
    c.devID = deviceID;
    c.channelNum = number;
    c.nodeID = id;
    SetText(c.name, name);
    c.streamCount = 2;
    c.recordStream = 1;
    return c;
}

// Takes its ids in the same order as Channel. With enable 0 the sensor is one that
// CNoUsedSensorIteratorList hands out.
inline _ncfg_device_sensor_info Sensor(tuint32 deviceID, tuint32 number, tuint32 id,
                                       const char* name, tuint8 enable = 1)
{
    _ncfg_device_sensor_info s;
    std::memset(&s, 0, sizeof(s));
    s.devID = deviceID;
    s.sensorInNum = number;
    s.nodeID = id;
    SetText(s.name, name);
    s.enable = enable;
    return s;
}

// Carries no parent: an area stands at the top until a link record of item 525 puts it below
// another.
inline _ncfg_area_info Area(tuint32 id, const char* name)
{
    _ncfg_area_info a;
    std::memset(&a, 0, sizeof(a));
    a.nodeID = id;
    SetText(a.name, name);
    return a;
}

// Serves any record type that has these members. The type cannot be deduced from the arguments, so
// callers name it, as in Server<_ncfg_storage_info>(id, name). addressCount is 1 to match the one
// entry filled in each address list.
template <typename Record>
Record Server(tuint32 id, const char* name, tuint64 mask = NCFG_SERVER_MASK_ALL)
{
    Record r;
    std::memset(&r, 0, sizeof(r));
    r.fieldMask = mask;
    r.nodeID = id;
    SetText(r.name, name);
    SetText(r.password, "pw");
    SetText(r.addressList[0], "10.0.0.1");
    SetText(r.addressList2[0], "172.16.0.1");
    r.addressCount = 1;
    r.port = 9000;
    return r;
}

inline _ncfg_storage_info Storage(tuint32 id, const char* name = "storage")
{
    return Server<_ncfg_storage_info>(id, name);
}

// Type 8 is the kind that CMDUIterator selects; a server of type 7 is found through
// COneTypeIterator instead.
inline _ncfg_transfer_info Transfer(tuint32 id, tuint16 type = 8, const char* name = "transfer")
{
    _ncfg_transfer_info t = Server<_ncfg_transfer_info>(id, name);
    SetText(t.userName, "relay");
    t.nodeType = type;
    return t;
}

inline _ncfg_other_server_info Other(tuint32 id, tuint16 type = 11, const char* name = "other")
{
    _ncfg_other_server_info o = Server<_ncfg_other_server_info>(id, name);
    o.nodeType = type;
    return o;
}

// The child comes first: Link(10, 1) puts node 10 below node 1. A parent of 0 means none.
inline _ncfg_disptch_device_info Link(tuint64 child, tuint64 parent)
{
    _ncfg_disptch_device_info l = {child, parent};
    return l;
}

// Filled by position, so reordering the members of the record would mix up the three ids here
// without a compile error.
inline _ncfg_channel_storage_info Assign(tuint32 channel, tuint32 storage, tuint32 group)
{
    _ncfg_channel_storage_info a = {channel, storage, group};
    return a;
}

inline _node_schedule_info Schedule(tuint32 node, tuint32 schedule)
{
    _node_schedule_info s = {node, schedule};
    return s;
}

// The node id goes into channelID even when it names a device. SetText keeps a terminator, so a
// test that wants an unterminated field has to fill it itself.
inline _ncfg_ch_stream_info Stream(tuint32 node, const char* text)
{
    _ncfg_ch_stream_info s;
    std::memset(&s, 0, sizeof(s));
    s.channelID = node;
    SetText(s.streamInfo, text);
    return s;
}

// Setting Data1 is enough to tell two groups apart; the rest of the GUID stays zero.
inline _partition_group Group(tuint32 storage, tuint32 group, tuint32 guidTag, tuint8 kind)
{
    _partition_group g;
    std::memset(&g, 0, sizeof(g));
    g.storageID = storage;
    g.partitionGroupID = group;
    g.partitionGUID.Data1 = guidTag;
    g.groupType = kind;
    return g;
}

inline _net_partition_info Partition(tuint32 storage, tuint8 tag)
{
    _net_partition_info p;
    std::memset(&p, 0, sizeof(p));
    p.partitionState[0] = tag;
    p.storageID = storage;
    return p;
}

// Appends one block of the records (any count, zero included) with the given head fields.
template <typename Record>
void AddBlock(CConfigPack& pack, tuint64 itemID, tuint16 operation,
              const std::vector<Record>& records)
{
    NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = itemID;
    // num has 16 bits, so a vector must not exceed 65535 records, or the count would no longer
    // agree with len.
    head.num = static_cast<tuint16>(records.size());
    head.operatorType = operation;
    head.subLen = sizeof(Record);
    head.len = records.size() * sizeof(Record);
    CConfigPack::_data_block_info block;
    // dataLen counts the head and the records, head.len the records alone. An empty vector gives a
    // block that is just a head, with num 0 and subLen still the record size.
    block.dataLen = static_cast<tint32>(sizeof(head) + head.len);
    block.pData = new char[block.dataLen];
    std::memcpy(block.pData, &head, sizeof(head));
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!records.empty())
        std::memcpy(block.pData + sizeof(head), records.data(), head.len);
    // The block is filed under the low 32 bits of the id while the head keeps all 64: 0x100000201
    // is filed under 513.
    pack.AddBlockInfo(static_cast<int>(static_cast<tuint32>(itemID)), block);
}

// Applies one block of the records as its own pack.
template <typename Record>
void Apply(tuint64 itemID, tuint16 operation, const std::vector<Record>& records)
{
    CConfigPack pack;
    AddBlock(pack, itemID, operation, records);
    // One call is one update, so the observer gets one UpdateCompleted for each Apply, however
    // many records it carries.
    GARNET_UpdateNodeInfo(&pack);
}

// "item/op xnum" per block, in pack order, blocks separated by spaces.
inline std::string Describe(const CConfigPack& pack)
{
    // A pack with one block of item 521, operation ADD and one record reads "521/2 x1"; DEL shows
    // as 3 and MOD as 4. An empty pack gives an empty string.
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    std::string out;
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock reader(block);
        const NCFG_ITEM_HEAD& head = reader.GetItemHead();
        // Large enough for the longest entry: a leading space, three numbers of up to ten digits
        // and the marks between them make 34 characters.
        char text[64];
        std::snprintf(text, sizeof(text), "%s%u/%u x%u", out.empty() ? "" : " ",
                      static_cast<unsigned>(head.itemID), static_cast<unsigned>(head.operatorType),
                      static_cast<unsigned>(head.num));
        out += text;
    }
    return out;
}

// The records of every block of one item id, in pack order.
template <typename Record>
std::vector<Record> Records(const CConfigPack& pack, unsigned int itemID)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetItemBlockInfoList(static_cast<int>(itemID), blocks);
    std::vector<Record> out;
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock reader(block);
        // Record has to be the type the block was built from. The records are copied out, so the
        // result outlives both the reader and the pack.
        while (const Record* record = reader.GetNext<Record>())
            out.push_back(*record);
    }
    return out;
}

// A null node is printed and not skipped, so a missing parent stays visible in a log, as in
// "AddTransferTree(null,5)".
inline std::string Id(const CLocalNode* node)
{
    return node ? std::to_string(node->GetNodeID()) : std::string("null");
}

// Node ids an iterator hands out, comma separated.
inline std::string Ids(CIteratorBase& it)
{
    std::string out;
    // Runs the iterator to its end, so a second listing needs a new iterator.
    while (it.HasNext()) {
        if (!out.empty())
            out += ",";
        out += Id(it.GetNext());
    }
    return out;
}

// Records every call as "Name(node ids) [pack]".
class CRecordingObserver : public CUpdateOperator
{
public:
    // Suites compare the whole list, so the order of calls, a missing call and an extra one all
    // count.
    std::vector<std::string> calls;
    // Called on every notification after it is recorded.
    std::function<void(const std::string&)> onCall;

    // Empties the log but leaves onCall in place.
    void Clear() { calls.clear(); }

    void AddItem(const CLocalNode* n, CConfigPack& p) override { Log("AddItem", {n}, &p); }
    void ModifyItem(const CLocalNode* o, const CLocalNode* n, CConfigPack& p) override
    {
        Log("ModifyItem", {o, n}, &p);
    }
    void DeleteItem(const CLocalNode* n, CConfigPack& p) override { Log("DeleteItem", {n}, &p); }
    void AddStreamInfoItem(const CLocalNode* n, CConfigPack& p) override
    {
        Log("AddStreamInfoItem", {n}, &p);
    }
    // Both nodes may carry the same id: a changed stream text is logged as
    // "ModifyStreamInfoItem(101,101)".
    void ModifyStreamInfoItem(const CLocalNode* o, const CLocalNode* n, CConfigPack& p) override
    {
        Log("ModifyStreamInfoItem", {o, n}, &p);
    }
    void DeleteStreamInfoItem(const CLocalNode* n, CConfigPack& p) override
    {
        Log("DeleteStreamInfoItem", {n}, &p);
    }
    // The parent is logged first and the child second, the reverse of Link: Link(5, 3) shows up as
    // "AddTransferTree(3,5)".
    void AddTransferTree(const CLocalNode* s, const CLocalNode* d, CConfigPack& p) override
    {
        Log("AddTransferTree", {s, d}, &p);
    }
    void DeleteTransferTree(const CLocalNode* s, const CLocalNode* d, CConfigPack& p) override
    {
        Log("DeleteTransferTree", {s, d}, &p);
    }
    void AddAreaTree(const CLocalNode* a, const CLocalNode* c, CConfigPack& p) override
    {
        Log("AddAreaTree", {a, c}, &p);
    }
    // Logs the old area, the new area and then the moved node: "ModifyAreaTree(2,4,101)" is node
    // 101 going from area 2 to area 4.
    void ModifyAreaTree(const CLocalNode* o, const CLocalNode* n, const CLocalNode* c,
                        CConfigPack& p) override
    {
        Log("ModifyAreaTree", {o, n, c}, &p);
    }
    void DeleteAreaTree(const CLocalNode* a, const CLocalNode* c, CConfigPack& p) override
    {
        Log("DeleteAreaTree", {a, c}, &p);
    }
    void StorageAddChannel(const CLocalNode* s, const CLocalNode* c, CConfigPack& p) override
    {
        Log("StorageAddChannel", {s, c}, &p);
    }
    void StorageRemoveChannel(const CLocalNode* s, const CLocalNode* c, CConfigPack& p) override
    {
        Log("StorageRemoveChannel", {s, c}, &p);
    }
    void AddChannelRecordSchedule(const CLocalNode* c, CConfigPack& p) override
    {
        Log("AddChannelRecordSchedule", {c}, &p);
    }
    void ChangeChannelRecordSchedule(const CLocalNode* o, const CLocalNode* c,
                                     CConfigPack& p) override
    {
        Log("ChangeChannelRecordSchedule", {o, c}, &p);
    }
    void DeleteChannelRecordSchedule(const CLocalNode* c, CConfigPack& p) override
    {
        Log("DeleteChannelRecordSchedule", {c}, &p);
    }
    void AddChannelMotionSchedule(const CLocalNode* c, CConfigPack& p) override
    {
        Log("AddChannelMotionSchedule", {c}, &p);
    }
    void ChangeChannelMotionSchedule(const CLocalNode* o, const CLocalNode* c,
                                     CConfigPack& p) override
    {
        Log("ChangeChannelMotionSchedule", {o, c}, &p);
    }
    void DeleteChannelMotionSchedule(const CLocalNode* c, CConfigPack& p) override
    {
        Log("DeleteChannelMotionSchedule", {c}, &p);
    }
    void AddSensorSchedule(const CLocalNode* s, CConfigPack& p) override
    {
        Log("AddSensorSchedule", {s}, &p);
    }
    void ChangeSensorSchedule(const CLocalNode* o, const CLocalNode* s, CConfigPack& p) override
    {
        Log("ChangeSensorSchedule", {o, s}, &p);
    }
    void DeleteSensorSchedule(const CLocalNode* s, CConfigPack& p) override
    {
        Log("DeleteSensorSchedule", {s}, &p);
    }
    void StorageAddPartitionGroup(const CLocalNode* s, CConfigPack& p) override
    {
        Log("StorageAddPartitionGroup", {s}, &p);
    }
    void StorageDeletePartitionGroup(const CLocalNode* s, CConfigPack& p) override
    {
        Log("StorageDeletePartitionGroup", {s}, &p);
    }
    // Gets no pack, so the text ends after the empty parentheses.
    void UpdateCompleted() override { Log("UpdateCompleted", {}, nullptr); }
    void OnAddObserver() override { Log("OnAddObserver", {}, nullptr); }

private:
    void Log(const char* name, std::initializer_list<const CLocalNode*> nodes,
             const CConfigPack* pack)
    {
        std::string text = name;
        text += "(";
        bool first = true;
        for (const CLocalNode* node : nodes) {
            text += (first ? "" : ",") + Id(node);
            first = false;
        }
        text += ")";
        // The pack is described during the call because the manager may go on filling the same
        // one: with stream texts a later call sees more blocks than the first.
        if (pack)
            text += " [" + Describe(*pack) + "]";
        calls.push_back(text);
        // Runs while the manager is still inside its notification, so a hook can query the state
        // it has at that moment. An empty std::function would throw, hence the test.
        if (onCall)
            onCall(text);
    }
};

// Each test starts with a fresh manager and ends by quitting it; a node that some holder never
// released shows up as the leak line at quit and fails the test.
class GarnetTest : public ::testing::Test
{
protected:
    void SetUp() override { GARNET_Initial(4609); }

    void TearDown() override
    {
        // Done before quitting so that shutdown logs nothing more. Suites that did not call Watch
        // get here too, with an observer that was not registered.
        GARNET_DelNodeUpdateObserver(&observer);
        ::testing::internal::CaptureStdout();
        // Iterators local to the test body are gone by now and have let go of their nodes. One
        // kept as a fixture member would still hold its nodes here and could be reported as a
        // leak.
        GARNET_Quit();
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string::npos, printed.find("LocalNode")) << printed;
    }

    void Watch()
    {
        GARNET_AddNodeUpdateObserver(&observer);
        // Cleared after registering, so that what registration itself logs is not part of the
        // first comparison.
        observer.Clear();
    }

    // A fixture member and not a local of the test, so that it still exists when TearDown
    // unregisters it.
    CRecordingObserver observer;
};

} // namespace garnet_test
