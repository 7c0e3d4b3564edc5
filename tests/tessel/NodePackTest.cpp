// The device, area and channel functions: the blocks each call appends, built from the
// records of the node tree, and what they refuse.
#include "TesselFixture.h"

#include <functional>
#include <map>
#include <set>

namespace tessel_test
{
namespace
{

namespace ID = CONFIGPACK_DATA_ITEM_ID;

// The tree as the tests below use it: area 101 lies in area 100; recorder 200 has channel 201,
// which is in area 101, channel 202, which is in no area, and alarm input 210, also free. User 10
// is the super administrator, 11 an administrator and 12 an operator. m_Device, m_Channels,
// m_Sensor and m_Areas are the records expected for those nodes.
class NodePackTest : public TesselFixture
{
};

TEST_F(NodePackTest, DeviceModifiesChangeOnlyTheirPropertyOfTheStoredRecord)
{
    // call makes the change through the library; expect makes the same change by hand on a copy of
    // the stored record. Comparing whole records as bytes then fails if the library alters or
    // drops any other property.
    struct Case
    {
        const char* name;
        std::function<bool(CConfigPack&)> call;
        std::function<void(_ncfg_device_info&)> expect;
    };
    // The device number has no field of its own: it is kept as text in connectIP, the same field
    // the address goes to. 4294967295 is the largest value 32 bits can hold and must still be
    // accepted.
    const Case cases[] = {
        {"address", [](CConfigPack& p) { return TESSEL_ModifyDevIp(p, 200, "10.0.0.9"); },
         [](_ncfg_device_info& d) { SetText(d.connectIP, "10.0.0.9"); }},
        {"name", [](CConfigPack& p) { return TESSEL_ModifyDevName(p, 200, "\xE5\xA4\xA7\xE9\x97\xA8"); },
         [](_ncfg_device_info& d) { SetText(d.name, "\xE5\xA4\xA7\xE9\x97\xA8"); }},
        {"login password", [](CConfigPack& p) { return TESSEL_ModifyDevLoginUserpwd(p, 200, ""); },
         [](_ncfg_device_info& d) { SetText(d.password, ""); }},
        {"port", [](CConfigPack& p) { return TESSEL_ModifyDevPort(p, 200, 9000); },
         [](_ncfg_device_info& d) { d.port = 9000; }},
        {"login user", [](CConfigPack& p) { return TESSEL_ModifyDevLoginUsername(p, 200, "ops"); },
         [](_ncfg_device_info& d) { SetText(d.userName, "ops"); }},
        {"device number", [](CConfigPack& p) { return TESSEL_ModifyDevSN(p, 200, "4294967295"); },
         [](_ncfg_device_info& d) { SetText(d.connectIP, "4294967295"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigPack pack;
        ASSERT_TRUE(c.call(pack));
        const std::vector<Block> blocks = Blocks(pack);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].item, static_cast<tuint32>(ID::NCFG_ITEM_DEVICE_INFO));
        EXPECT_EQ(blocks[0].operation, OPERATOR_MODIFY);
        _ncfg_device_info expected = m_Device;
        c.expect(expected);
        ASSERT_EQ(blocks[0].records.size(), 1u);
        EXPECT_EQ(blocks[0].records[0], Bytes(expected));
    }
}

TEST_F(NodePackTest, CallsOnNodesTheTreeDoesNotHoldAppendNothing)
{
    // Each call has to be refused because of what the tree holds or because of its text: 201 is a
    // channel, 100 an area, 999 and 555 do not exist, and 4294967296 is one past the largest
    // 32-bit number. The TESSEL_CreateArea entries compare with 0 because that function returns an
    // id, with 0 for a refusal.
    const std::vector<std::pair<const char*, std::function<bool(CConfigPack&)>>> calls = {
        {"address of a channel", [](CConfigPack& p) { return TESSEL_ModifyDevIp(p, 201, "x"); }},
        {"name of a missing device", [](CConfigPack& p) { return TESSEL_ModifyDevName(p, 999, "x"); }},
        {"null name", [](CConfigPack& p) { return TESSEL_ModifyDevName(p, 200, nullptr); }},
        {"port of an area", [](CConfigPack& p) { return TESSEL_ModifyDevPort(p, 100, 1); }},
        {"number with a letter", [](CConfigPack& p) { return TESSEL_ModifyDevSN(p, 200, "12a"); }},
        {"number too large", [](CConfigPack& p) { return TESSEL_ModifyDevSN(p, 200, "4294967296"); }},
        {"delete a channel as device", [](CConfigPack& p) { return TESSEL_DelDev(p, 201); }},
        {"delete a missing device", [](CConfigPack& p) { return TESSEL_DelDev(p, 999); }},
        {"area under a device", [](CConfigPack& p) { return TESSEL_CreateArea(p, 200, "a") != 0; }},
        {"area under a missing area", [](CConfigPack& p) { return TESSEL_CreateArea(p, 555, "a") != 0; }},
        {"area without name", [](CConfigPack& p) { return TESSEL_CreateArea(p, 0, nullptr) != 0; }},
        {"rename a device as area", [](CConfigPack& p) { return TESSEL_ModifyAreaName(p, 200, "a"); }},
        {"delete a missing area", [](CConfigPack& p) { return TESSEL_DeleteArea(p, 555); }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        CConfigPack pack;
        EXPECT_FALSE(call.second(pack));
        // Checking the buffer length as well as the result catches a call that appends part of its
        // blocks before it gives up.
        EXPECT_EQ(pack.GetBlockBufLen(), 0u);
    }
}

// A new device: its record, channels, alarm inputs, area links and the logged-in user's
// default rights, in that block order.
TEST_F(NodePackTest, NewDeviceBringsItsChannelsSensorsLinksAndRights)
{
    struct Case
    {
        const char* name;
        unsigned int area;
        unsigned int user;
        signed char defaultRight;
        int streams;
        ZORM_DEFINE::ULMO_STREAM_TYPE streamType;
        // An empty map means that no rights block is expected at all, because the user is the
        // super administrator or unknown, or because defaultRight is 0. The administrator's masks
        // differ from the operator's by one bit each: 0x1C0 against 0xC0 is 0x100, 0x3F against
        // 0x1F is 0x20.
        std::map<tuint32, tuint64> rightsByKind; // 0: device, 1: channel
        // The expected firstSubStream depends on both stream arguments: the third stream with 3
        // streams gives 3, the sub stream with 2 gives 2, and the sub stream with only 1 gives 1,
        // the main stream.
        tuint8 subStream;
    };
    const Case cases[] = {
        {"administrator, in an area", 101, 11, 1, 3, ZORM_DEFINE::ULMO_STREAM_THIRD,
         {{0, 0x1C0}, {1, 0x3F}}, 3},
        {"operator, at the top", 0, 12, 1, 2, ZORM_DEFINE::ULMO_STREAM_SUB,
         {{0, 0xC0}, {1, 0x1F}}, 2},
        {"super administrator gets no records", 100, 10, 1, 1, ZORM_DEFINE::ULMO_STREAM_SUB, {}, 1},
        {"no default right", 100, 11, 0, 2, ZORM_DEFINE::ULMO_STREAM_SUB, {}, 2},
        {"unknown user", 100, 77, 1, 2, ZORM_DEFINE::ULMO_STREAM_SUB, {}, 2},
    };
    // Collects device, channel and alarm input ids over all cases. Each pack holds 1 + 2 + 1 new
    // nodes, so five packs that are never applied to the tree must still give 20 different ids.
    std::set<tuint64> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigPack pack;
        // The fixed numbers after c.streams are 2 channels, 1 alarm input and 3 alarm outputs,
        // which the checks below rely on.
        const unsigned int id =
            TESSEL_CreateDev(pack, c.area, 0x103, "lobby cam", "192.168.1.64", 6036, "admin",
                             "123456", c.streams, 2, 1, 3, c.streamType, nullptr, c.user,
                             c.defaultRight);
        ASSERT_NE(id, 0u);
        EXPECT_LT(id, 0x80000000u);
        const std::vector<Block> blocks = Blocks(pack);
        // byItem gives access to a block by its kind, but a second block of a kind would replace
        // the first there; order keeps every block, so the comparison below also catches doubles.
        std::map<tuint32, Block> byItem;
        std::vector<tuint32> order;
        for (const Block& b : blocks) {
            EXPECT_EQ(b.operation, OPERATOR_ADD);
            order.push_back(b.item);
            byItem[b.item] = b;
        }
        std::vector<tuint32> expectedOrder = {ID::NCFG_ITEM_DEVICE_INFO, ID::NCFG_ITEM_DEVICE_CH_INFO,
                                              ID::NCFG_ITEM_CH_STREAM_INFO,
                                              ID::NCFG_ITEM_DEVICE_SENSOR_INFO};
        // A device at the top has no links, so the block is left out rather than appended empty.
        if (c.area != 0)
            expectedOrder.push_back(ID::NCFG_ITEM_AREA_TREE);
        if (!c.rightsByKind.empty())
            expectedOrder.push_back(ID::NCFG_ITEM_NODE_ACCESS_RIGHTS);
        EXPECT_EQ(order, expectedOrder);

        // operator[] makes an empty Block for a kind that is absent, and at(0) then throws, so a
        // missing block fails the test instead of being read.
        const _ncfg_device_info device = As<_ncfg_device_info>(byItem[ID::NCFG_ITEM_DEVICE_INFO].records.at(0));
        EXPECT_EQ(static_cast<tuint64>(device.nodeID), id);
        EXPECT_TRUE(ids.insert(id).second);
        EXPECT_STREQ(device.name, "lobby cam");
        EXPECT_STREQ(device.connectIP, "192.168.1.64");
        EXPECT_EQ(device.port, 6036);
        EXPECT_STREQ(device.userName, "admin");
        EXPECT_STREQ(device.password, "123456");
        EXPECT_EQ(device.nodeType, 0x103);
        EXPECT_EQ(device.channelNum, 2);
        EXPECT_EQ(device.sensorInNum, 1);
        EXPECT_EQ(device.alarmOutNum, 3);

        const std::vector<std::string>& channels = byItem[ID::NCFG_ITEM_DEVICE_CH_INFO].records;
        ASSERT_EQ(channels.size(), 2u);
        std::vector<tuint32> channelIDs;
        for (size_t i = 0; i < channels.size(); ++i) {
            const _ncfg_device_ch_info ch = As<_ncfg_device_ch_info>(channels[i]);
            channelIDs.push_back(static_cast<tuint32>(ch.nodeID));
            EXPECT_TRUE(ids.insert(ch.nodeID).second);
            EXPECT_EQ(static_cast<tuint64>(ch.devID), id);
            // channelNum counts from 0 and the name from 1: channel 0 is "CH1".
            EXPECT_EQ(static_cast<tuint64>(ch.channelNum), i);
            EXPECT_EQ(std::string(ch.name), "CH" + std::to_string(i + 1));
            EXPECT_EQ(ch.streamCount, c.streams);
            EXPECT_EQ(ch.mainStream, 1);
            EXPECT_EQ(ch.firstSubStream, c.subStream);
            EXPECT_EQ(ch.recordStream, 1);
        }
        // Until the device reports its streams, each channel lists the stream count's streams.
        std::string streamText = "<ITEM RES=\"MAINSTREAM\"/>";
        // 3 streams give one MAINSTREAM item and two SUBSTREAM items; with 1 stream the loop is
        // skipped.
        for (int i = 1; i < c.streams; ++i)
            streamText += "<ITEM RES=\"SUBSTREAM\"/>";
        const std::vector<std::string>& streams = byItem[ID::NCFG_ITEM_CH_STREAM_INFO].records;
        ASSERT_EQ(streams.size(), 2u);
        for (size_t i = 0; i < streams.size(); ++i) {
            const _ncfg_ch_stream_info info = As<_ncfg_ch_stream_info>(streams[i]);
            EXPECT_EQ(static_cast<tuint32>(info.channelID), channelIDs[i]);
            EXPECT_EQ(std::string(info.streamInfo), streamText);
        }
        const _ncfg_device_sensor_info sensor =
            As<_ncfg_device_sensor_info>(byItem[ID::NCFG_ITEM_DEVICE_SENSOR_INFO].records.at(0));
        EXPECT_TRUE(ids.insert(sensor.nodeID).second);
        EXPECT_EQ(static_cast<tuint64>(sensor.devID), id);
        EXPECT_STREQ(sensor.name, "Sensor1");
        EXPECT_EQ(sensor.enable, 0);

        if (c.area != 0) {
            const Block& links = byItem[ID::NCFG_ITEM_AREA_TREE];
            // Only the two channels are linked to the area; the device and its alarm input get no
            // link.
            ASSERT_EQ(links.records.size(), 2u);
            for (size_t i = 0; i < 2; ++i)
                EXPECT_EQ(links.records[i], Bytes(Link(channelIDs[i], c.area)));
        }
        if (!c.rightsByKind.empty()) {
            // One record for the device and one for each channel, 3 in all, none for the alarm
            // input.
            std::vector<std::string> expected = {Bytes(Right(c.user, id, c.rightsByKind.at(0)))};
            for (tuint32 ch : channelIDs)
                expected.push_back(Bytes(Right(c.user, ch, c.rightsByKind.at(1))));
            std::vector<std::string> got = byItem[ID::NCFG_ITEM_NODE_ACCESS_RIGHTS].records;
            // The order of the records inside the block is left open, so both lists are sorted
            // before they are compared.
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected);
        }
    }
}

// The short form of TESSEL_CreateDev takes a device number instead of an address, login and
// counts. The number is kept as text, so its leading zeros survive. With no channels yet there is
// nothing to link, so area 100 gives no area block and only the device and rights blocks appear.
TEST_F(NodePackTest, DeviceThatReportsItselfIsStoredByNumber)
{
    CConfigPack pack;
    const unsigned int id = TESSEL_CreateDev(pack, 100, 0x102, "remote", "0012345", 11, 1);
    ASSERT_NE(id, 0u);
    const std::vector<Block> blocks = Blocks(pack);
    ASSERT_EQ(blocks.size(), 2u);
    const _ncfg_device_info device = As<_ncfg_device_info>(blocks[0].records.at(0));
    EXPECT_STREQ(device.connectIP, "0012345");
    EXPECT_EQ(device.port, 0);
    EXPECT_EQ(device.channelNum, 0);
    EXPECT_STREQ(device.userName, "");
    EXPECT_EQ(blocks[1].item, static_cast<tuint32>(ID::NCFG_ITEM_NODE_ACCESS_RIGHTS));
    EXPECT_EQ(blocks[1].records, (std::vector<std::string>{Bytes(Right(11, id, 0x1C0))}));
}

TEST_F(NodePackTest, UnusableDeviceArgumentsGiveNoIdAndNoBlocks)
{
    struct Case
    {
        const char* name;
        std::function<unsigned int(CConfigPack&)> call;
    };
    // Makes a call of the address form with everything fixed but the arguments under test. The
    // inner lambda copies them ([=]), because it runs in the loop below, after this function has
    // returned.
    auto address = [](unsigned int area, unsigned short type, const char* name, int channels,
                      int sensors, int outs) {
        return [=](CConfigPack& p) {
            return TESSEL_CreateDev(p, area, type, name, "10.1.1.1", 80, "u", "p", 2, channels,
                                    sensors, outs, ZORM_DEFINE::ULMO_STREAM_SUB, nullptr, 11, 1);
        };
    };
    auto number = [](unsigned int area, unsigned short type, const char* text) {
        return [=](CConfigPack& p) { return TESSEL_CreateDev(p, area, type, "n", text, 11, 1); };
    };
    // In the address cases one argument at a time departs from a common call of type 0x102, name
    // "d" and 1 channel, so a refusal points at that argument. 256 channels is already too many,
    // and 4294967296 needs 33 bits.
    const Case cases[] = {
        {"channel type is no device type", address(0, 0x81, "d", 1, 0, 0)},
        {"area type is no device type", address(0, 0x82, "d", 1, 0, 0)},
        {"null name", address(0, 0x102, nullptr, 1, 0, 0)},
        {"negative channels", address(0, 0x102, "d", -1, 0, 0)},
        {"too many channels", address(0, 0x102, "d", 256, 0, 0)},
        {"negative sensors", address(0, 0x102, "d", 1, -2, 0)},
        {"negative alarm outputs", address(0, 0x102, "d", 1, 0, -1)},
        {"area is a device", address(200, 0x102, "d", 1, 0, 0)},
        {"area is missing", address(555, 0x102, "d", 1, 0, 0)},
        {"empty number", number(0, 0x102, "")},
        {"number with a sign", number(0, 0x102, "-5")},
        {"number beyond 32 bits", number(0, 0x102, "4294967296")},
        {"null number", number(0, 0x102, nullptr)},
        {"number form, bad type", number(0, 0x300, "5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigPack pack;
        EXPECT_EQ(c.call(pack), 0u);
        EXPECT_EQ(pack.GetBlockBufLen(), 0u);
    }
}

// The blocks take the contents before their owner: area links, streams, channels, alarm inputs,
// and the device record last. The test fixes this order by index, so a change of order in
// TESSEL_DelDev shows here.
TEST_F(NodePackTest, DeviceDeletionTakesEverythingThatHangsOnIt)
{
    CConfigPack pack;
    ASSERT_TRUE(TESSEL_DelDev(pack, 200));
    const std::vector<Block> blocks = Blocks(pack);
    ASSERT_EQ(blocks.size(), 5u);
    for (const Block& b : blocks)
        EXPECT_EQ(b.operation, OPERATOR_DELETE);
    EXPECT_EQ(blocks[0].item, static_cast<tuint32>(ID::NCFG_ITEM_AREA_TREE));
    EXPECT_EQ(blocks[0].records, (std::vector<std::string>{Bytes(Link(201, 101))}));
    EXPECT_EQ(blocks[1].item, static_cast<tuint32>(ID::NCFG_ITEM_CH_STREAM_INFO));
    // 201 alone has a stream record, so there is one here for two channels, just as the link block
    // above holds one because 202 is in no area.
    ASSERT_EQ(blocks[1].records.size(), 1u);
    EXPECT_EQ(static_cast<tuint64>(As<_ncfg_ch_stream_info>(blocks[1].records[0]).channelID), 201u);
    EXPECT_EQ(blocks[2].item, static_cast<tuint32>(ID::NCFG_ITEM_DEVICE_CH_INFO));
    EXPECT_EQ(blocks[2].records,
              (std::vector<std::string>{Bytes(m_Channels[0]), Bytes(m_Channels[1])}));
    EXPECT_EQ(blocks[3].item, static_cast<tuint32>(ID::NCFG_ITEM_DEVICE_SENSOR_INFO));
    EXPECT_EQ(blocks[3].records, (std::vector<std::string>{Bytes(m_Sensor)}));
    EXPECT_EQ(blocks[4].item, static_cast<tuint32>(ID::NCFG_ITEM_DEVICE_INFO));
    EXPECT_EQ(blocks[4].records, (std::vector<std::string>{Bytes(m_Device)}));
}

TEST_F(NodePackTest, AreasAreCreatedRenamedAndDeletedWithTheirLinks)
{
    CConfigPack top;
    const unsigned int a = TESSEL_CreateArea(top, 0, "east");
    ASSERT_NE(a, 0u);
    std::vector<Block> blocks = Blocks(top);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].item, static_cast<tuint32>(ID::NCFG_ITEM_AREA_INFO));
    _ncfg_area_info area = As<_ncfg_area_info>(blocks[0].records.at(0));
    EXPECT_EQ(static_cast<tuint64>(area.nodeID), a);
    EXPECT_STREQ(area.name, "east");
    // A top-level area's link names parent 0.
    EXPECT_EQ(blocks[1].item, static_cast<tuint32>(ID::NCFG_ITEM_AREA_TREE));
    EXPECT_EQ(blocks[1].records, (std::vector<std::string>{Bytes(Link(a, 0))}));

    // An area made earlier in the same pack may be a parent.
    const unsigned int inner = TESSEL_CreateArea(top, a, "east gate");
    // a is not in the node tree yet, only in this pack, so the check of the parent cannot rest on
    // the tree alone.
    ASSERT_NE(inner, 0u);
    EXPECT_EQ(Blocks(top).back().records, (std::vector<std::string>{Bytes(Link(inner, a))}));

    CConfigPack under;
    const unsigned int b = TESSEL_CreateArea(under, 101, "shed");
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    blocks = Blocks(under);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].item, static_cast<tuint32>(ID::NCFG_ITEM_AREA_TREE));
    EXPECT_EQ(blocks[1].operation, OPERATOR_ADD);
    EXPECT_EQ(blocks[1].records, (std::vector<std::string>{Bytes(Link(b, 101))}));

    CConfigPack rename;
    ASSERT_TRUE(TESSEL_ModifyAreaName(rename, 101, "back yard"));
    blocks = Blocks(rename);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].operation, OPERATOR_MODIFY);
    // m_Areas is indexed by id minus 100, so this is the record of area 101.
    _ncfg_area_info renamed = m_Areas[1];
    SetText(renamed.name, "back yard");
    EXPECT_EQ(blocks[0].records, (std::vector<std::string>{Bytes(renamed)}));

    struct Case
    {
        unsigned int area;
        unsigned int parent;
    };
    // Area 101 lies in 100 and area 100 at the top. Deleting 100 names only its own link and
    // record: area 101 below it is not in the pack.
    for (const Case& c : {Case{101, 100}, Case{100, 0}}) {
        SCOPED_TRACE(c.area);
        CConfigPack pack;
        ASSERT_TRUE(TESSEL_DeleteArea(pack, c.area));
        blocks = Blocks(pack);
        ASSERT_EQ(blocks.size(), 2u);
        for (const Block& block : blocks)
            EXPECT_EQ(block.operation, OPERATOR_DELETE);
        EXPECT_EQ(blocks[0].item, static_cast<tuint32>(ID::NCFG_ITEM_AREA_TREE));
        EXPECT_EQ(blocks[0].records, (std::vector<std::string>{Bytes(Link(c.area, c.parent))}));
        EXPECT_EQ(blocks[1].item, static_cast<tuint32>(ID::NCFG_ITEM_AREA_INFO));
        EXPECT_EQ(blocks[1].records, (std::vector<std::string>{Bytes(m_Areas[c.area - 100])}));
    }
}

// One move of a channel or a sensor between areas and the area link block it appends.
struct MoveCase
{
    const char* name;
    unsigned int node;
    unsigned int area;
    // Expected both as the return value and as the presence of a block; when false, operation and
    // linkParent are not looked at.
    bool appended;
    tuint16 operation;
    // The parent the link record names: the new area for an add or a modify, but the old one for a
    // delete, since that is the link to remove.
    tuint32 linkParent;
};

// The function under test comes in as a pointer, so that channels and alarm inputs share one set
// of checks. The packs are never applied to the tree, so each case starts from the same placement
// and the cases do not depend on their order.
void CheckMoves(bool (*change)(CConfigPack&, unsigned int, unsigned int), const std::vector<MoveCase>& cases)
{
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigPack pack;
        EXPECT_EQ(change(pack, c.node, c.area), c.appended);
        const std::vector<Block> blocks = Blocks(pack);
        if (!c.appended) {
            EXPECT_TRUE(blocks.empty());
            continue;
        }
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].item, static_cast<tuint32>(ID::NCFG_ITEM_AREA_TREE));
        EXPECT_EQ(blocks[0].operation, c.operation);
        EXPECT_EQ(blocks[0].records, (std::vector<std::string>{Bytes(Link(c.node, c.linkParent))}));
    }
}

TEST_F(NodePackTest, ADeviceThatReportedItselfGetsItsCountsAndWhatItLacks)
{
    // Recorder 200 has channels 0 (in area 101) and 1 and alarm input 0: it reports four
    // channels, two alarm inputs, one output and three streams.
    CConfigPack pack;
    // The numbers after the device are 3 streams, 4 channels, 2 alarm inputs and 1 alarm output.
    ASSERT_TRUE(TESSEL_UpdateDev(pack, 200, 3, 4, 2, 1, ZORM_DEFINE::ULMO_STREAM_THIRD));
    const std::vector<Block> blocks = Blocks(pack);
    std::map<tuint32, std::vector<Block>> byItem;
    for (const Block& block : blocks)
        byItem[block.item].push_back(block);
    ASSERT_EQ(1u, byItem[ID::NCFG_ITEM_DEVICE_INFO].size());
    EXPECT_EQ(OPERATOR_MODIFY, byItem[ID::NCFG_ITEM_DEVICE_INFO][0].operation);
    const _ncfg_device_info device = As<_ncfg_device_info>(byItem[ID::NCFG_ITEM_DEVICE_INFO][0].records.at(0));
    EXPECT_EQ(4, device.channelNum);
    EXPECT_EQ(2, device.sensorInNum);
    EXPECT_EQ(1, device.alarmOutNum);
    EXPECT_STREQ(m_Device.connectIP, device.connectIP); // the rest as stored
    EXPECT_EQ(m_Device.port, device.port);

    ASSERT_EQ(1u, byItem[ID::NCFG_ITEM_DEVICE_CH_INFO].size());
    const std::vector<std::string>& channels = byItem[ID::NCFG_ITEM_DEVICE_CH_INFO][0].records;
    // 4 reported less 2 held makes 2 new channels, numbered on from the last one: i + 2 is 2 and
    // 3.
    ASSERT_EQ(2u, channels.size());
    std::set<tuint32> newChannels;
    for (size_t i = 0; i < channels.size(); ++i) {
        const _ncfg_device_ch_info channel = As<_ncfg_device_ch_info>(channels[i]);
        EXPECT_EQ(200u, channel.devID);
        EXPECT_EQ(i + 2, channel.channelNum);
        EXPECT_EQ(3, channel.firstSubStream);
        EXPECT_EQ(3, channel.streamCount);
        // The link check below uses these ids to show that just the new channels are linked; 202,
        // held but free, is left where it is.
        newChannels.insert(static_cast<tuint32>(channel.nodeID));
    }
    ASSERT_EQ(1u, byItem[ID::NCFG_ITEM_CH_STREAM_INFO].size());
    EXPECT_EQ(2u, byItem[ID::NCFG_ITEM_CH_STREAM_INFO][0].records.size());
    // New channels join the area the device's channels are in.
    ASSERT_EQ(1u, byItem[ID::NCFG_ITEM_AREA_TREE].size());
    for (const std::string& record : byItem[ID::NCFG_ITEM_AREA_TREE][0].records) {
        const _ncfg_disptch_device_info link = As<_ncfg_disptch_device_info>(record);
        EXPECT_EQ(101u, link.parentID);
        EXPECT_EQ(1u, newChannels.count(static_cast<tuint32>(link.nodeID)));
    }
    ASSERT_EQ(1u, byItem[ID::NCFG_ITEM_DEVICE_SENSOR_INFO].size());
    ASSERT_EQ(1u, byItem[ID::NCFG_ITEM_DEVICE_SENSOR_INFO][0].records.size());
    // The recorder already has alarm input 0, so of the two reported only number 1 is added.
    EXPECT_EQ(1u, As<_ncfg_device_sensor_info>(byItem[ID::NCFG_ITEM_DEVICE_SENSOR_INFO][0].records[0]).sensorInNum);

    // Fewer than it has: the counts change, nothing is made or taken.
    CConfigPack fewer;
    // Only the device record is written; its channel count goes to 1 although the tree goes on
    // holding two channels.
    ASSERT_TRUE(TESSEL_UpdateDev(fewer, 200, 1, 1, 0, 0, ZORM_DEFINE::ULMO_STREAM_SUB));
    ASSERT_EQ(1u, Blocks(fewer).size());
    EXPECT_EQ(1, As<_ncfg_device_info>(Blocks(fewer)[0].records.at(0)).channelNum);

    // Refused: a device the tree does not hold, counts out of range.
    const struct {
        const char* name;
        unsigned int device;
        int channels;
        int sensors;
        int outputs;
    } refused[] = {{"unknown device", 999, 1, 0, 0}, {"a channel is no device", 201, 1, 0, 0},
                   {"negative count", 200, -1, 0, 0}, {"too many channels", 200, 256, 0, 0},
                   {"too many alarm inputs", 200, 1, 256, 0}, {"too many outputs", 200, 1, 0, 0x10000}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        CConfigPack none;
        EXPECT_FALSE(TESSEL_UpdateDev(none, c.device, 2, c.channels, c.sensors, c.outputs,
                                      ZORM_DEFINE::ULMO_STREAM_SUB));
        EXPECT_TRUE(Blocks(none).empty());
    }
}

TEST_F(NodePackTest, ChannelMovesBetweenAreas)
{
    // The operation follows from where the channel is and where it goes: area to area modifies the
    // link, area to 0 deletes it, no area to an area adds one. A move that changes nothing is
    // refused like one with a wrong node or target.
    CheckMoves(&TESSEL_ChangeAreaOfChannel,
               {
                   {"into another area", 201, 100, true, OPERATOR_MODIFY, 100},
                   {"out of its area", 201, 0, true, OPERATOR_DELETE, 101},
                   {"a free channel into an area", 202, 101, true, OPERATOR_ADD, 101},
                   {"into the area it is in", 201, 101, false, 0, 0},
                   {"a free channel out of no area", 202, 0, false, 0, 0},
                   {"to a device", 201, 200, false, 0, 0},
                   {"to a missing area", 201, 555, false, 0, 0},
                   {"a sensor", 210, 100, false, 0, 0},
                   {"a device", 200, 100, false, 0, 0},
               });
}

TEST_F(NodePackTest, SensorMovesBetweenAreasAndIsRenamed)
{
    // The sensor starts in area 101; a free sensor reports its device, which is no area.
    CConfigPack placed;
    ASSERT_TRUE(TESSEL_ChangeAreaOfSensor(placed, 210, 101));
    // Applies the pack straight to the node tree, without a database. The moves below start from
    // the sensor's current area in the tree, so without this it would still count as free.
    GARNET_UpdateNodeInfo(&placed);
    CheckMoves(&TESSEL_ChangeAreaOfSensor,
               {
                   {"into another area", 210, 100, true, OPERATOR_MODIFY, 100},
                   {"out of its area", 210, 0, true, OPERATOR_DELETE, 101},
                   {"into the area it is in", 210, 101, false, 0, 0},
                   {"to its device", 210, 200, false, 0, 0},
                   {"to a missing area", 210, 555, false, 0, 0},
                   {"a channel", 201, 100, false, 0, 0},
                   {"a missing node", 999, 100, false, 0, 0},
               });
    // The first placement of a free sensor is an add.
    CConfigPack back;
    // Returns the sensor to the free state. Its reported parent is then the device again, and
    // taking that for an area would give a modify instead of the expected add.
    ASSERT_TRUE(TESSEL_ChangeAreaOfSensor(back, 210, 0));
    GARNET_UpdateNodeInfo(&back);
    CConfigPack again;
    ASSERT_TRUE(TESSEL_ChangeAreaOfSensor(again, 210, 100));
    ASSERT_EQ(Blocks(again).size(), 1u);
    EXPECT_EQ(Blocks(again)[0].operation, OPERATOR_ADD);

    CConfigPack rename;
    ASSERT_TRUE(TESSEL_ModifySensorName(rename, 210, "back door"));
    const std::vector<Block> blocks = Blocks(rename);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].item, static_cast<tuint32>(ID::NCFG_ITEM_DEVICE_SENSOR_INFO));
    EXPECT_EQ(blocks[0].operation, OPERATOR_MODIFY);
    _ncfg_device_sensor_info renamed = m_Sensor;
    SetText(renamed.name, "back door");
    EXPECT_EQ(blocks[0].records, (std::vector<std::string>{Bytes(renamed)}));
    // 201 is a channel and 999 does not exist, so neither can be renamed as an alarm input.
    for (unsigned int node : {201u, 999u}) {
        CConfigPack none;
        EXPECT_FALSE(TESSEL_ModifySensorName(none, node, "x"));
        EXPECT_TRUE(Blocks(none).empty());
    }
    CConfigPack noName;
    EXPECT_FALSE(TESSEL_ModifySensorName(noName, 210, nullptr));
    EXPECT_TRUE(Blocks(noName).empty());
}

} // namespace
} // namespace tessel_test
