// Node kinds built from their records: identity, record round trip, getters and their text
// bounds, modifications and the device links of channels and sensors.
#include "GarnetTestSupport.h"

using namespace garnet_test;

namespace
{

class NodeKindsTest : public GarnetTest
{
};

// One row per node kind: how to add the node, and what its getters must return afterwards.
struct KindCase
{
    const char* name;
    std::function<void()> add;
    tuint32 id;
    tuint32 type;
    // Size of the kind's record in bytes; it is also the number of bytes compared with the source
    // record.
    tuint32 infoLen;
    const char* nodeName;
    // A device answers with its number of channels, a channel with its own index, and the other
    // kinds with 0xFFFFFFFF.
    tuint32 channelNum;
};

// One node of each kind, reading back the record it was built from.
TEST_F(NodeKindsTest, EachKindKeepsItsRecordAndIdentity)
{
    const _ncfg_device_info dev = Device(100, "Gate", 8, 0x103);
    const _ncfg_device_ch_info ch = Channel(100, 3, 101, "Camera 1");
    const _ncfg_device_sensor_info sen = Sensor(100, 2, 102, "Door");
    const _ncfg_area_info area = Area(5, "Hall");
    const _ncfg_storage_info sto = Storage(20, "Store");
    const _ncfg_transfer_info trf = Transfer(30, 0x1401, "Relay");
    const _ncfg_other_server_info oth = Other(40, 10, "Map");
    // The lambdas refer to the records above by reference, so the node is built from the very
    // bytes it is compared with later. The expected types of device (0x103), transfer server
    // (0x1401) and other server (10) are the values passed to their builders.
    const KindCase cases[] = {
        {"device", [&] { Apply(513, ADD, std::vector<_ncfg_device_info>{dev}); }, 100, 0x103, 276,
         "Gate", 8},
        {"channel", [&] { Apply(514, ADD, std::vector<_ncfg_device_ch_info>{ch}); }, 101, 0x81, 96,
         "Camera 1", 3},
        {"sensor", [&] { Apply(526, ADD, std::vector<_ncfg_device_sensor_info>{sen}); }, 102, 0x302,
         92, "Door", 0xFFFFFFFF},
        {"area", [&] { Apply(524, ADD, std::vector<_ncfg_area_info>{area}); }, 5, 0x82, 72, "Hall",
         0xFFFFFFFF},
        {"storage", [&] { Apply(515, ADD, std::vector<_ncfg_storage_info>{sto}); }, 20, 9, 1764,
         "Store", 0xFFFFFFFF},
        {"transfer", [&] { Apply(516, ADD, std::vector<_ncfg_transfer_info>{trf}); }, 30, 0x1401,
         1816, "Relay", 0xFFFFFFFF},
        {"other server", [&] { Apply(517, ADD, std::vector<_ncfg_other_server_info>{oth}); }, 40,
         10, 1760, "Map", 0xFFFFFFFF},
    };
    // Paired with the cases by index, so both lists must keep the same order. A row added to one
    // needs its record at the same place in the other.
    const void* records[] = {&dev, &ch, &sen, &area, &sto, &trf, &oth};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const KindCase& c = cases[i];
        SCOPED_TRACE(c.name);
        c.add();
        COneNodeIterator it(c.id);
        CLocalNode* node = it.GetNode();
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(c.id, node->GetNodeID());
        EXPECT_EQ(c.type, node->GetNodeType());
        // The length is asserted, not just expected, because the memcmp below reads that many
        // bytes from the node's record.
        ASSERT_EQ(c.infoLen, node->GetNodeInfoLen());
        EXPECT_EQ(0, std::memcmp(records[i], node->GetNodeInfo(), c.infoLen));
        char name[64];
        EXPECT_TRUE(node->GetNodeName(name, sizeof(name)));
        EXPECT_STREQ(c.nodeName, name);
        EXPECT_EQ(c.channelNum, node->GetChannelNum());
        // A detached copy carries the same record.
        CLocalNode* copy = node->CreateSameNode();
        // The copy comes from CreateSameNode and belongs to the caller, who gives it back with
        // Release.
        EXPECT_EQ(c.id, copy->GetNodeID());
        EXPECT_EQ(0, std::memcmp(records[i], copy->GetNodeInfo(), c.infoLen));
        copy->Release();
    }
}

TEST_F(NodeKindsTest, DeviceGettersAndChannelForwarding)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "Gate")});
    // Channel 102 names device 999, which is never added, to show how a channel behaves without
    // its device.
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "Camera 1"),
                                                      Channel(999, 2, 102, "Orphan")});
    Apply(526, ADD, std::vector<_ncfg_device_sensor_info>{Sensor(100, 7, 103, "Door")});

    COneNodeIterator device(100);
    tuint16 port = 0;
    // Both buffers start with text, so the empty second address checked below must have been
    // written by the call and is not a leftover.
    char address[64] = "x";
    char second[64] = "x";
    ASSERT_TRUE(device.GetNode()->GetConnectIP(address, 64, second, 64));
    EXPECT_STREQ("192.168.1.10", address);
    EXPECT_STREQ("", second);
    EXPECT_TRUE(device.GetNode()->GetPort(port));
    EXPECT_EQ(6036, port);
    EXPECT_EQ(2u, device.GetNode()->GetSensorInNum());
    EXPECT_EQ(1u, device.GetNode()->GetAlarmOutNum());

    struct Child
    {
        tuint32 id;
        const char* fullName;
        tuint32 devID;
        bool forwards;
    };
    // With its device present, a child puts the device name and an underscore before its own:
    // "Gate" and "Camera 1" give "Gate_Camera 1". The orphan has just its own name and device id
    // 0, and it has nothing to forward the connection getters to.
    const Child children[] = {
        {101, "Gate_Camera 1", 100, true},
        {102, "Orphan", 0, false},  // its device is not in the tree
        {103, "Gate_Door", 100, true},
    };
    for (const Child& c : children) {
        SCOPED_TRACE(c.id);
        COneNodeIterator it(c.id);
        CLocalNode* node = it.GetNode();
        ASSERT_NE(nullptr, node);
        char text[64] = "untouched";
        EXPECT_TRUE(node->GetNodeFullName(text, sizeof(text)));
        EXPECT_STREQ(c.fullName, text);
        EXPECT_EQ(c.devID, node->GetDevID());
        // For channels and sensors the parent in the area tree is the device itself, or 0 when
        // there is none.
        EXPECT_EQ(c.devID, node->GetAreaParentNodeID());
        // Refilled because the full name has overwritten it. A getter that returns false must
        // leave the buffer as it was, and only known text can show that.
        std::strcpy(text, "untouched");
        EXPECT_EQ(c.forwards, node->GetUserName(text, sizeof(text)));
        EXPECT_STREQ(c.forwards ? "admin" : "untouched", text);
        EXPECT_EQ(c.forwards, node->GetPassword(text, sizeof(text)));
        // The second address is optional: a null buffer with length 0 does not make the call fail.
        EXPECT_EQ(c.forwards, node->GetConnectIP(text, sizeof(text), nullptr, 0));
        EXPECT_EQ(c.forwards, node->GetPort(port));
    }
    COneNodeIterator sensor(103);
    // On a sensor this getter returns 7, the index the sensor was made with, whereas device 100
    // answered 2.
    EXPECT_EQ(7u, sensor.GetNode()->GetSensorInNum());
}

// Text getters never write past the length they are given and always terminate, also when a
// record's field was filled to its last byte by another writer.
TEST_F(NodeKindsTest, TextCopiesHonourTheBufferLength)
{
    _ncfg_device_info dev = Device(100, "Gate");
    // The field holds 64 bytes and now has no zero among them. A plain string copy would run on
    // into the members behind it.
    std::memset(dev.userName, 'U', sizeof(dev.userName));  // no terminator
    Apply(513, ADD, std::vector<_ncfg_device_info>{dev});
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "Camera 1")});
    COneNodeIterator device(100);
    COneNodeIterator channel(101);

    struct Case
    {
        const char* what;
        std::function<bool(char*, int)> get;
        int len;
        bool ok;
        std::string expected;
    };
    // The length counts the terminator. With 5 bytes, "Gate_Camera 1" is cut to "Gate"; with 1
    // byte only the terminator fits, which is still a success; with 0 the call fails. The
    // unterminated field gives exactly 64 characters although the buffer has 100, so the copy also
    // stops at the end of the field. The forwarded name keeps 9 characters of the 10 bytes given.
    const Case cases[] = {
        {"full name cut", [&](char* b, int l) { return channel.GetNode()->GetNodeFullName(b, l); },
         5, true, "Gate"},
        {"full name of one byte", [&](char* b, int l) { return channel.GetNode()->GetNodeFullName(b, l); },
         1, true, ""},
        {"full name without room", [&](char* b, int l) { return channel.GetNode()->GetNodeFullName(b, l); },
         0, false, ""},
        {"name cut", [&](char* b, int l) { return device.GetNode()->GetNodeName(b, l); }, 3, true,
         "Ga"},
        {"unterminated field", [&](char* b, int l) { return device.GetNode()->GetUserName(b, l); },
         100, true, std::string(64, 'U')},
        {"forwarded and cut", [&](char* b, int l) { return channel.GetNode()->GetUserName(b, l); },
         10, true, std::string(9, 'U')},
        {"address cut", [&](char* b, int l) { return device.GetNode()->GetConnectIP(b, l, nullptr, 0); },
         4, true, "192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly len bytes on the heap, so any overrun is caught.
        char* buffer = c.len > 0 ? new char[c.len] : nullptr;
        // Filling with a visible character means a missing terminator cannot be hidden by bytes
        // that happen to be zero.
        if (buffer)
            std::memset(buffer, '#', c.len);
        EXPECT_EQ(c.ok, c.get(buffer, c.len));
        // Text is read only after a success. The row with length 0 has a null buffer, and building
        // a string from that is undefined.
        if (c.ok) {
            EXPECT_EQ(c.expected, std::string(buffer));
        }
        delete[] buffer;
    }
}

// Setters read no further than the text they are given and keep the field terminated.
TEST_F(NodeKindsTest, TextSettersCutAndTerminate)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "Gate")});
    Apply(516, ADD, std::vector<_ncfg_transfer_info>{Transfer(30)});
    COneNodeIterator device(100);
    COneNodeIterator server(30);
    // Pointers to members let one loop run the same checks over all setter and getter pairs. They
    // are called through the base class, so devices and servers fit in one table.
    typedef bool (CLocalNode::*Setter)(const char*);
    typedef bool (CLocalNode::*Getter)(char*, int) const;
    struct Case
    {
        const char* what;
        CLocalNode* node;
        Setter set;
        Getter get;
    };
    // The table holds plain node pointers, so the two iterators above have to stay alive as long
    // as it is used.
    const Case cases[] = {
        {"device name", device.GetNode(), &CLocalNode::SetNodeName, &CLocalNode::GetNodeName},
        {"device user", device.GetNode(), &CLocalNode::SetNodeUserName, &CLocalNode::GetUserName},
        {"device password", device.GetNode(), &CLocalNode::SetNodePassword, &CLocalNode::GetPassword},
        {"server name", server.GetNode(), &CLocalNode::SetNodeName, &CLocalNode::GetNodeName},
        {"server user", server.GetNode(), &CLocalNode::SetNodeUserName, &CLocalNode::GetUserName},
        {"server password", server.GetNode(), &CLocalNode::SetNodePassword, &CLocalNode::GetPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lengths sit around the 64-byte field: 63 is the longest text that fits with its
        // terminator, 64 is the first that has to be cut, and 100 is well past it. Starting with 2
        // on a field that held longer text, such as the name "Gate", shows that the terminator is
        // written: without it the result would be "kkte".
        for (size_t length : {size_t(2), size_t(63), size_t(64), size_t(100)}) {
            const std::string text(length, 'k');
            char* exact = new char[length + 1];  // no slack for an over-read
            std::memcpy(exact, text.c_str(), length + 1);
            EXPECT_TRUE((c.node->*c.set)(exact));
            // Freed before the value is read back, so a setter that kept the pointer instead of
            // copying the text would be caught.
            delete[] exact;
            char out[128];
            EXPECT_TRUE((c.node->*c.get)(out, sizeof(out)));
            // For 2, 63, 64 and 100 characters the result has 2, 63, 63 and 63.
            EXPECT_EQ(std::string(std::min<size_t>(length, 63), 'k'), out);
        }
    }
}

TEST_F(NodeKindsTest, ChannelSchedulesAndStorageMap)
{
    // Device 100 is not in the tree; schedules and storage assignments work on the channel alone.
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "Camera 1")});
    COneNodeIterator it(101);
    CLocalNode* channel = it.GetNode();

    // The value 77 is a marker: when no schedule is set, the getter must return false and leave
    // the argument alone.
    tuint32 schedule = 77;
    EXPECT_FALSE(channel->GetRecordSchedule(schedule));
    EXPECT_EQ(77u, schedule);
    EXPECT_TRUE(channel->SetRecordSchedule(5));
    EXPECT_TRUE(channel->GetRecordSchedule(schedule));
    EXPECT_EQ(5u, schedule);
    EXPECT_TRUE(channel->DelRecordSchedule());
    // The first delete removed the schedule, so a second one has nothing to remove and says so.
    // The motion schedule was not set at all and gives the same answer.
    EXPECT_FALSE(channel->DelRecordSchedule());
    schedule = 77;
    EXPECT_FALSE(channel->GetRecordSchedule(schedule));
    EXPECT_EQ(77u, schedule);
    EXPECT_FALSE(channel->DelMotionSchedule());
    EXPECT_FALSE(channel->SetSensorSchedule(3));  // not a channel's schedule

    EXPECT_TRUE(channel->InsertStorageForChannel(5, 1));
    // A second insert for the same server succeeds but does not replace the value: server 5 keeps
    // 1, not 2.
    EXPECT_TRUE(channel->InsertStorageForChannel(5, 2));
    // The entry {9, 9} is there to disappear. The getter replaces the content of the map and does
    // not merge into it.
    std::map<tuint32, tuint32> storages = {{9, 9}};
    channel->GetAllStorageForChannel(storages);
    EXPECT_EQ((std::map<tuint32, tuint32>{{5, 1}}), storages);

    // The copy carries the record only.
    channel->SetRecordSchedule(5);
    CLocalNode* copy = channel->CreateSameNode();
    EXPECT_FALSE(copy->GetRecordSchedule(schedule));
    copy->Release();
}

// A device that dies while a channel it listed stays in the tree: the channel forgets it.
TEST_F(NodeKindsTest, ChannelOutlivesItsDevice)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "Gate")});
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "Camera 1")});
    // Only the device is deleted. Its channel has no delete of its own and must still be found by
    // id.
    Apply(513, DEL, std::vector<_ncfg_device_info>{Device(100, "Gate")});
    COneNodeIterator it(101);
    ASSERT_NE(nullptr, it.GetNode());
    // The link to the device must be cut from both sides, or the channel would keep a pointer to a
    // node that is gone. The getters then answer as for a channel that had no device from the
    // start: id 0, no address, and a full name without the "Gate_" prefix.
    EXPECT_EQ(0u, it.GetNode()->GetDevID());
    char text[64];
    EXPECT_FALSE(it.GetNode()->GetConnectIP(text, sizeof(text), nullptr, 0));
    char name[64];
    EXPECT_TRUE(it.GetNode()->GetNodeFullName(name, sizeof(name)));
    EXPECT_STREQ("Camera 1", name);
}

// Add returns the count after adding, so one less is the count before the call, and Release
// restores it. A node held 3 times gives 4 from Add and 3 as the result. The number is exact only
// while no other thread takes or drops references.
int RefCount(const CLocalNode* node)
{
    const int count = node->Add() - 1;
    node->Release();
    return count;
}

TEST_F(NodeKindsTest, AreaChildLinksCountTheirReferences)
{
    Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A1"), Area(2, "A2"), Area(3, "A3"),
                                                 Area(4, "A4")});
    CAllNodeIterator all;
    CLocalNode* parent = all.GetNext();
    // Elements of a braced list are evaluated from left to right, so the three calls step through
    // the remaining areas in turn. Which area becomes the parent does not matter to the checks.
    std::vector<CLocalNode*> kids = {all.GetNext(), all.GetNext(), all.GetNext()};

    // A node cannot be its own child, and null is refused as well, for inserting and for deleting.
    EXPECT_FALSE(parent->InsertAreaChildNode(parent));
    EXPECT_FALSE(parent->InsertAreaChildNode(nullptr));
    EXPECT_FALSE(parent->DeleteAreaChildNode(parent));
    EXPECT_FALSE(parent->DeleteAreaChildNode(nullptr));
    const int before = RefCount(kids[0]);
    // Deleting a node that is no child reports success but must not drop a reference, or the node
    // could be freed while others still use it.
    EXPECT_TRUE(parent->DeleteAreaChildNode(kids[0]));  // not a child yet
    EXPECT_EQ(before, RefCount(kids[0]));

    for (CLocalNode* kid : kids)
        EXPECT_TRUE(parent->InsertAreaChildNode(kid));
    // The parent owns one reference to a linked child.
    EXPECT_EQ(before + 1, RefCount(kids[0]));

    // The count covers entries the caller had put there; each child gains one reference.
    std::list<CLocalNode*> out = {parent, parent};
    parent->Add();
    parent->Add();
    // Two entries from the caller and three children make 5.
    EXPECT_EQ(5, parent->GetAllChildNode(out));
    // One reference belongs to the link and one to the list entry.
    EXPECT_EQ(before + 2, RefCount(kids[0]));
    for (CLocalNode* node : out)
        node->Release();

    // The list has been released, so only the link's reference is left; deleting the child takes
    // that one away and the count is back at its starting value.
    EXPECT_TRUE(parent->DeleteAreaChildNode(kids[0]));
    EXPECT_EQ(before, RefCount(kids[0]));
}

} // namespace
