// Writing the tree back into packs: the export order, single items, single nodes and links.
#include "GarnetTestSupport.h"

using namespace garnet_test;

namespace
{

// Tests fill the tree through the two builders below, one item block per Apply call. BuildFullTree
// starts from BuildSmallTree and its later records refer to ids made there (device 100, channel
// 101, storage server 20), so the order of the blocks matters when one is moved or added.
class ListingTest : public GarnetTest
{
protected:
    // Device 100 with channels 101 (record schedule 5) and 102, storage server 20 without
    // partitions.
    void BuildSmallTree()
    {
        // The device goes in ahead of its channels. A channel whose device is not in the tree
        // reports device id 0, as DeviceGettersAndChannelForwarding in the node kinds test shows.
        Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "D")});
        Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "C1"),
                                                          Channel(100, 2, 102, "C2")});
        Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(20)});
        Apply(771, ADD, std::vector<_node_schedule_info>{Schedule(101, 5)});
    }

    // Every kind of block the export writes.
    void BuildFullTree()
    {
        BuildSmallTree();
        // Sensor 103 is the node that the closing 1538 block gives schedule 4.
        Apply(526, ADD, std::vector<_ncfg_device_sensor_info>{Sensor(100, 1, 103, "S")});
        Apply(516, ADD, std::vector<_ncfg_transfer_info>{Transfer(30)});
        Apply(517, ADD, std::vector<_ncfg_other_server_info>{Other(40)});
        Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A")});
        Apply(518, ADD, std::vector<_ncfg_id_map_info>{{100, 7, 0}});
        // Items 521 and 525 share one record type, so only the item id tells the links apart: here
        // device 100 goes under server 30, in the next block under area 1.
        Apply(521, ADD, std::vector<_ncfg_disptch_device_info>{Link(100, 30)});
        Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(100, 1)});
        // Only channel 101 gets a storage server and, one block later, a stream text. Channel 102
        // stays without both, which shows in the counts of the export: 522 has one record, while
        // 527 still has two.
        Apply(522, ADD, std::vector<_ncfg_channel_storage_info>{Assign(101, 20, 2)});
        Apply(527, ADD, std::vector<_ncfg_ch_stream_info>{Stream(101, "<ITEM RES=\"D1\"/>")});
        Apply(769, ADD, std::vector<_net_partition_info>{Partition(20, 1)});
        Apply(770, ADD, std::vector<_partition_group>{Group(20, 2, 1, 1)});
        Apply(1537, ADD, std::vector<_node_schedule_info>{Schedule(102, 6)});
        Apply(1538, ADD, std::vector<_node_schedule_info>{Schedule(103, 4)});
    }
};

TEST_F(ListingTest, ExportOrderOfASmallTree)
{
    BuildSmallTree();
    CConfigPack pack;
    EXPECT_EQ(1, GARNET_GetAllNodeInfo(pack));
    // Describe prints item/operator and the record count of a block, so "514/2 x2" is item 514,
    // operator 2, two records. Channels come ahead of their device, and 527 lists both channels
    // although no stream was applied.
    EXPECT_EQ("514/2 x2 513/2 x1 527/2 x2 771/2 x1 515/2 x1", Describe(pack));
    const std::vector<_node_schedule_info> schedules = Records<_node_schedule_info>(pack, 771);
    EXPECT_EQ(101u, schedules.at(0).nodeID);
    EXPECT_EQ(5u, schedules.at(0).scheduleID);
    // A channel without a stream text still gets a record, and its field must be zero over the
    // full 252 bytes. Building the string with an explicit size compares the bytes behind the
    // first terminator too.
    for (const _ncfg_ch_stream_info& s : Records<_ncfg_ch_stream_info>(pack, 527))
        EXPECT_EQ(std::string(252, '\0'), std::string(s.streamInfo, sizeof(s.streamInfo)));
}

TEST_F(ListingTest, ExportOfEveryKindReloadsToTheSameListing)
{
    BuildFullTree();
    CConfigPack first;
    GARNET_GetAllNodeInfo(first);
    // The export has an order of its own that differs from the order the blocks were applied in:
    // 526 comes before 513, and group 770 before partition 769. Code that reads an export has to
    // cope with children arriving ahead of their parents.
    EXPECT_EQ("514/2 x2 526/2 x1 513/2 x1 527/2 x2 516/2 x1 521/2 x1 517/2 x1 518/2 x1 "
              "770/2 x1 769/2 x1 1538/2 x1 771/2 x1 1537/2 x1 515/2 x1 522/2 x1 524/2 x1 525/2 x1",
              Describe(first));

    // Cleared and rebuilt from the same packs (in load order), the tree lists the same bytes.
    GARNET_ClearNodeInfo();
    CConfigPack empty;
    GARNET_GetAllNodeInfo(empty);
    // An empty listing here proves that the second build starts from nothing; leftovers of the
    // first tree could otherwise make both exports agree by accident.
    EXPECT_EQ("", Describe(empty));
    BuildFullTree();
    CConfigPack second;
    GARNET_GetAllNodeInfo(second);
    char* a = nullptr;
    char* b = nullptr;
    // GetBlockBuf hands the buffer out through its argument and returns the length. The lengths
    // have to agree before memcmp runs, since it reads lenA bytes from both buffers.
    const int lenA = first.GetBlockBuf(a);
    const int lenB = second.GetBlockBuf(b);
    ASSERT_EQ(lenA, lenB);
    EXPECT_EQ(0, std::memcmp(a, b, lenA));
    // Each buffer goes back to the pack that gave it out.
    first.ReleaseConfigData(a);
    second.ReleaseConfigData(b);
}

// The stream record has room for 251 characters and its terminator.
TEST_F(ListingTest, LongStreamTextIsCutToItsField)
{
    BuildSmallTree();
    _ncfg_ch_stream_info full = Stream(101, "");
    // All 252 bytes are filled, so the incoming record has no terminator at all and the code under
    // test has to supply one.
    std::memset(full.streamInfo, 'q', sizeof(full.streamInfo));
    Apply(527, ADD, std::vector<_ncfg_ch_stream_info>{full});
    unsigned int item = 527;
    CConfigPack pack;
    ASSERT_TRUE(GARNET_GetConfigPackByID(&item, 1, pack));
    const std::vector<_ncfg_ch_stream_info> records = Records<_ncfg_ch_stream_info>(pack, 527);
    // Two records come back, one per channel, with the text of channel 101 in the first.
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(std::string(251, 'q') + '\0',
              std::string(records[0].streamInfo, sizeof(records[0].streamInfo)));
}

TEST_F(ListingTest, ListingsByItemId)
{
    BuildSmallTree();
    struct Case
    {
        std::vector<unsigned int> ids;
        bool ok;
        std::string blocks;
    };
    // Ids are handled in turn until one is not served. In the first row 513 is already written
    // when 600 fails the call, and 514 is not reached. A served item without records, such as 1537
    // here, adds no block and is no failure, and neither is an empty id list.
    const Case cases[] = {
        {{513, 600, 514}, false, "513/2 x1"},
        {{514, 771, 1537}, true, "514/2 x2 771/2 x1"},
        {{}, true, ""},
        {{769, 770, 524}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        CConfigPack pack;
        // The call takes a non-const pointer, so it works on a copy of the row's ids.
        std::vector<unsigned int> ids = c.ids;
        EXPECT_EQ(c.ok, GARNET_GetConfigPackByID(ids.data(), static_cast<int>(ids.size()), pack));
        EXPECT_EQ(c.blocks, Describe(pack));
    }
}

TEST_F(ListingTest, SingleNodeAndLinkRecords)
{
    BuildSmallTree();
    Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(12)});
    // Channel 101 gets two storage servers, the higher id first. The 522 row below expects 12, so
    // the single record names the lowest server id and not the first one assigned.
    Apply(522, ADD, std::vector<_ncfg_channel_storage_info>{Assign(101, 20, 2), Assign(101, 12, 9)});

    CConfigPack pack;
    // The operator passed in ends up on the block: the same channel is listed as 514/2 in a full
    // export and as 514/4 here.
    EXPECT_TRUE(GARNET_GetNodeInfo(pack, 101, OPERATOR_MODIFY));
    EXPECT_EQ("514/4 x1", Describe(pack));
    // Clearing the last error first makes sure the code checked below was set by the failing call.
    CSysHelper::SetLastError(0);
    EXPECT_FALSE(GARNET_GetNodeInfo(pack, 999, OPERATOR_ADD));
    EXPECT_EQ(0x2000000B, CSysHelper::GetLastError());

    struct Case
    {
        unsigned short item;
        unsigned int node;
        bool ok;
        std::string blocks;
        tuint64 second;  // parent, or storage server of the 522 record
    };
    // Success with no block differs from failure. Channel 102 exists but has no storage server, so
    // the call succeeds and writes nothing; an unknown node (999) or an item that is no link (513)
    // returns false. Device 100 has no server link, yet 521 still writes a record, with parent 0.
    const Case cases[] = {
        {521, 100, true, "521/2 x1", 0},
        {525, 101, true, "525/2 x1", 100},  // a channel's area parent is its device
        {522, 101, true, "522/2 x1", 12},
        {522, 102, true, "", 0},
        {521, 999, false, "", 0},
        {513, 100, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + "/" + std::to_string(c.node));
        CConfigPack links;
        EXPECT_EQ(c.ok, GARNET_GetNodeCfgInfo(c.item, links, c.node));
        EXPECT_EQ(c.blocks, Describe(links));
        // Without a block there is no record to look at, and at(0) on the empty vector would
        // throw.
        if (c.blocks.empty())
            continue;
        const tuint64 second =
            c.item == 522 ? Records<_ncfg_channel_storage_info>(links, 522).at(0).storageID
                          : Records<_ncfg_disptch_device_info>(links, c.item).at(0).parentID;
        EXPECT_EQ(c.second, second);
    }
}

} // namespace
