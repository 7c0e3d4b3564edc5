// Transfer tree, area tree, channel-to-storage assignments, stream texts, the id map and
// schedules.
#include "GarnetTestSupport.h"

using namespace garnet_test;

namespace
{

// Applies links, assignments, texts and schedules to a small tree and checks the calls that were
// logged, the records the manager lists afterwards and what iterators and node getters show. The
// fixture adds the nodes before it registers the observer, so a test starts with an empty log.
// Item 521 is the transfer tree, 525 the area tree, 522 the channel storage, 527 the stream texts
// and 518 the id map; 771, 1537 and 1538 are the record, motion and sensor schedules.
typedef std::vector<std::string> Calls;

// Devices 5 (with channel 101) and 6, transfer server 3, storage servers 12 and 7, and areas 1, 2
// and 4, which stand side by side until a test links them.
class LinkUpdateTest : public GarnetTest
{
protected:
    void SetUp() override
    {
        GarnetTest::SetUp();
        Apply(513, ADD, std::vector<_ncfg_device_info>{Device(5, "D5"), Device(6, "D6")});
        Apply(516, ADD, std::vector<_ncfg_transfer_info>{Transfer(3, 8)});
        Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A1"), Area(2, "A2"), Area(4, "A4")});
        Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(5, 1, 101, "C1")});
        Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(12), Storage(7)});
        // Last, so that adding the nodes above leaves no calls in the log.
        Watch();
    }

    // One record with the calls it should raise and the complete list after it, written as
    // child>parent: "6>3,5>0" is device 6 below server 3 and device 5 without a parent.
    struct LinkStep
    {
        const char* name;
        tuint16 operation;
        _ncfg_disptch_device_info link;
        Calls calls;  // before UpdateCompleted
        std::string listed;
    };

    // Applies one link record and checks the calls it raised and the link list after it.
    void ExpectLinkStep(unsigned int itemID, const LinkStep& step)
    {
        observer.Clear();
        Apply(itemID, step.operation, std::vector<_ncfg_disptch_device_info>{step.link});
        Calls expected = step.calls;
        // An update ends with this call even when its record was skipped, so rows with no calls
        // still expect it.
        expected.push_back("UpdateCompleted()");
        EXPECT_EQ(expected, observer.calls);
        EXPECT_EQ(step.listed, Listed(itemID));
    }

    std::string Listed(unsigned int itemID)
    {
        CConfigPack pack;
        // Takes an array of item ids and its length; the address of the single id serves as an
        // array of one.
        GARNET_GetConfigPackByID(&itemID, 1, pack);
        std::string out;
        for (const _ncfg_disptch_device_info& l : Records<_ncfg_disptch_device_info>(pack, itemID))
            out += (out.empty() ? "" : ",") + std::to_string(l.nodeID) + ">" +
                   std::to_string(l.parentID);
        return out;
    }
};

TEST_F(LinkUpdateTest, TransferTree)
{
    // A record naming a device that is not in the tree is skipped on its own.
    Apply(521, ADD, std::vector<_ncfg_disptch_device_info>{Link(5, 3), Link(99, 3), Link(6, 3)});
    // Device 99 raises no call, and the two accepted links are announced one by one, each in a
    // pack with a single record.
    EXPECT_EQ((Calls{"AddTransferTree(3,5) [521/2 x1]", "AddTransferTree(3,6) [521/2 x1]",
                     "UpdateCompleted()"}),
              observer.calls);
    EXPECT_EQ("5>3,6>3", Listed(521));
    // Keeps hold of device 5 for the whole test; the check after the steps reads the changed
    // parent through it.
    COneNodeIterator d5(5);
    EXPECT_EQ(3u, d5.GetNode()->GetMDUID());
    {
        CMDUDevIterator devices(3);
        EXPECT_EQ("5,6", Ids(devices));
    }

    // The rows build on one another, so their order matters. Deleting a link that is already gone
    // is still announced as long as both nodes exist, an unknown child is not, and MOD has no
    // effect on this tree. A link that is removed and added again moves to the end: "5>3,6>3" ends
    // as "6>3,5>0".
    const LinkStep steps[] = {
        {"delete", DEL, Link(5, 3), {"DeleteTransferTree(3,5) [521/3 x1]"}, "6>3"},
        {"delete again", DEL, Link(5, 3), {"DeleteTransferTree(3,5) [521/3 x1]"}, "6>3"},
        {"without parent", ADD, Link(5, 0), {"AddTransferTree(null,5) [521/2 x1]"}, "6>3,5>0"},
        {"unknown child", DEL, Link(98, 3), {}, "6>3,5>0"},
        {"modify", MOD, Link(6, 0), {}, "6>3,5>0"},
    };
    for (const LinkStep& s : steps) {
        SCOPED_TRACE(s.name);
        ExpectLinkStep(521, s);
    }
    EXPECT_EQ(0u, d5.GetNode()->GetMDUID());
    CMDUDevIterator devices(3);
    EXPECT_EQ("6", Ids(devices));
}

TEST_F(LinkUpdateTest, AreaTreeMovesAndDeletes)
{
    // Node 77 does not exist and is passed over.
    Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(101, 2), Link(77, 2), Link(5, 1)});
    EXPECT_EQ((Calls{"AddAreaTree(2,101) [525/2 x1]", "AddAreaTree(1,5) [525/2 x1]",
                     "UpdateCompleted()"}),
              observer.calls);

    // Adds the walk from area 4, so that the link list and the tree itself are both checked after
    // a step.
    struct AreaStep
    {
        LinkStep step;
        std::string a4;  // pre-order below area 4
    };
    // A delete has to name the present parent: once 101 has moved from area 2 to area 4, deleting
    // it with parent 2 changes nothing and raises no call. A move needs a listed link to start
    // from, so the last row has no effect either.
    const AreaStep steps[] = {
        {{"move", MOD, Link(101, 4), {"ModifyAreaTree(2,4,101) [525/4 x1]"}, "101>4,5>1"}, "4,101"},
        {{"delete with the old parent", DEL, Link(101, 2), {}, "101>4,5>1"}, "4,101"},
        {{"delete", DEL, Link(101, 4), {"DeleteAreaTree(4,101) [525/3 x1]"}, "5>1"}, "4"},
        {{"move of an unlisted node", MOD, Link(101, 2), {}, "5>1"}, "4"},
    };
    for (const AreaStep& s : steps) {
        SCOPED_TRACE(s.step.name);
        ExpectLinkStep(525, s.step);
        // The first row takes channel 101 out of area 2, so from then on this walk finds just the
        // area itself.
        CAreaTreeNLRIterator a2(2);
        EXPECT_EQ("2", Ids(a2));
        CAreaTreeNLRIterator a4(4);
        EXPECT_EQ(s.a4, Ids(a4));
    }
    COneNodeIterator channel(101);
    EXPECT_EQ(5u, channel.GetNode()->GetAreaParentNodeID());  // back to its device
}

// A move naming a node that has left the tree is skipped; the records after it still apply.
TEST_F(LinkUpdateTest, AreaMoveOfAMissingNodeSkipsOnlyThatRecord)
{
    Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(101, 2), Link(5, 1)});
    Apply(514, DEL, std::vector<_ncfg_device_ch_info>{Channel(5, 1, 101, "C1")});
    observer.Clear();
    Apply(525, MOD, std::vector<_ncfg_disptch_device_info>{Link(101, 4), Link(5, 4)});
    EXPECT_EQ((Calls{"ModifyAreaTree(1,4,5) [525/4 x1]", "UpdateCompleted()"}), observer.calls);
    // Deleting a channel does not remove its area link, so "101>2" stays listed with its old
    // parent, while device 5 has moved.
    EXPECT_EQ("101>2,5>4", Listed(525));
    CAreaTreeNLRIterator a4(4);
    EXPECT_EQ("4,5", Ids(a4));
}

// Sub-areas never end up below themselves.
TEST_F(LinkUpdateTest, AreaLoopsAreRefused)
{
    // Builds the chain 1, 2, 4 from the top down, which the links below try to bend back on
    // itself.
    Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(2, 1), Link(4, 2)});
    observer.Clear();
    ::testing::internal::CaptureStdout();
    // Link(1, 4) would close the ring 1, 2, 4, 1 and Link(1, 1) would make an area its own parent.
    // Link(5, 4) in the same block hangs a device below area 4 and goes through.
    Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(1, 4), Link(1, 1), Link(5, 4)});
    // Would put area 2 below area 4, its own child.
    Apply(525, MOD, std::vector<_ncfg_disptch_device_info>{Link(2, 4)});
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ((Calls{"AddAreaTree(4,5) [525/2 x1]", "UpdateCompleted()", "UpdateCompleted()"}),
              observer.calls);
    EXPECT_EQ("2>1,4>2,5>4", Listed(525));
    CAreaTreeNLRIterator all;
    // Channel 101 appears without a link of its own, because the walk goes on from device 5 to its
    // channels.
    EXPECT_EQ("1,2,4,5,101", Ids(all));
}

TEST_F(LinkUpdateTest, ChannelStorageAssignments)
{
    std::string duringRemove;
    // Asks for the server from inside the notification, which shows whether the call comes before
    // or after the change.
    observer.onCall = [&](const std::string& call) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (call.rfind("StorageRemoveChannel", 0) == 0)
            duringRemove = std::to_string(GARNET_GetChannelStorageServer(101));
    };
    // Channel 101 goes to two servers at once. Channel 555 and storage server 66 do not exist, so
    // those two records are skipped.
    Apply(522, ADD, std::vector<_ncfg_channel_storage_info>{Assign(101, 12, 3), Assign(101, 7, 4),
                                                            Assign(555, 7, 1), Assign(101, 66, 1)});
    EXPECT_EQ((Calls{"StorageAddChannel(12,101) [522/2 x1]", "StorageAddChannel(7,101) [522/2 x1]",
                     "UpdateCompleted()"}),
              observer.calls);
    // With two assignments the later one counts: server 7 with group 4, not server 12 with group
    // 3.
    EXPECT_EQ(7u, GARNET_GetChannelStorageServer(101));
    EXPECT_EQ(4u, GARNET_GetChannelPartitionGroup(101));
    {
        CMSUCHIterator recorded(7);
        EXPECT_EQ("101", Ids(recorded));
    }

    observer.Clear();
    // The group is 0 although the assignment was made with 4: channel and server are enough to
    // find it.
    Apply(522, DEL, std::vector<_ncfg_channel_storage_info>{Assign(101, 7, 0)});
    EXPECT_EQ((Calls{"StorageRemoveChannel(7,101) [522/3 x1]", "UpdateCompleted()"}), observer.calls);
    // The removal is announced while the assignment is still in place, so the hook saw server 7.
    // Once it is gone, the earlier assignment to server 12 takes over.
    EXPECT_EQ("7", duringRemove);
    EXPECT_EQ(12u, GARNET_GetChannelStorageServer(101));
    CMSUCHIterator recorded(7);
    EXPECT_EQ("", Ids(recorded));
    // An unknown channel gives 0, not an error value.
    EXPECT_EQ(0u, GARNET_GetChannelStorageServer(999));
}

// A channel deleted while a storage server still records it stays valid for the server, and
// the later delete of the assignment lets it go.
TEST_F(LinkUpdateTest, AssignmentOfADeletedChannel)
{
    Apply(522, ADD, std::vector<_ncfg_channel_storage_info>{Assign(101, 12, 3)});
    Apply(514, DEL, std::vector<_ncfg_device_ch_info>{Channel(5, 1, 101, "C1")});
    {
        // The inner scope ends this snapshot before the assignment is deleted, so the iterator no
        // longer holds the channel by then.
        CMSUCHIterator recorded(12);
        ASSERT_TRUE(recorded.HasNext());
        char name[64];
        EXPECT_TRUE(recorded.GetNext()->GetNodeName(name, sizeof(name)));
        EXPECT_STREQ("C1", name);
    }
    observer.Clear();
    Apply(522, DEL, std::vector<_ncfg_channel_storage_info>{Assign(101, 12, 3)});
    // The channel has left the tree, so the assignment is removed without a StorageRemoveChannel
    // call.
    EXPECT_EQ((Calls{"UpdateCompleted()"}), observer.calls);
    CMSUCHIterator recorded(12);
    EXPECT_EQ("", Ids(recorded));
    unsigned int item = 522;
    CConfigPack pack;
    GARNET_GetConfigPackByID(&item, 1, pack);
    // With no assignment left the manager adds no block for the item, not even an empty one.
    EXPECT_EQ("", Describe(pack));
}

// Nodes deleted before their tree links: the later link deletes take them out of their
// parents, so they no longer show up below an area or a transfer server.
TEST_F(LinkUpdateTest, TreeLinksOfDeletedNodes)
{
    Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(101, 2)});
    Apply(521, ADD, std::vector<_ncfg_disptch_device_info>{Link(6, 3)});
    Apply(514, DEL, std::vector<_ncfg_device_ch_info>{Channel(5, 1, 101, "C1")});
    Apply(513, DEL, std::vector<_ncfg_device_info>{Device(6, "D6")});
    {
        // Both nodes have been deleted, yet their parents still hold them until the links go too.
        CAreaTreeNLRIterator a2(2);
        EXPECT_EQ("2,101", Ids(a2));
        CMDUDevIterator devices(3);
        EXPECT_EQ("6", Ids(devices));
    }
    observer.Clear();
    Apply(525, DEL, std::vector<_ncfg_disptch_device_info>{Link(101, 2)});
    Apply(521, DEL, std::vector<_ncfg_disptch_device_info>{Link(6, 3)});
    // The links are removed without a tree call because their nodes are no longer known; what
    // remains is the end of each of the two updates.
    EXPECT_EQ((Calls{"UpdateCompleted()", "UpdateCompleted()"}), observer.calls);
    EXPECT_EQ("", Listed(525));
    EXPECT_EQ("", Listed(521));
    CAreaTreeNLRIterator a2(2);
    EXPECT_EQ("2", Ids(a2));
    CMDUDevIterator devices(3);
    EXPECT_EQ("", Ids(devices));
}

TEST_F(LinkUpdateTest, StreamTextsShareOneAnnouncementPack)
{
    Apply(527, ADD, std::vector<_ncfg_ch_stream_info>{
                        Stream(101, "<ITEM RES=\"D1\" RATE=\"25\"/>"), Stream(404, "x"),
                        Stream(5, "<ITEM RES=\"CIF\" RATE=\"6\"/>")});
    // The same pack grows from call to call. Node 404 is unknown and raises no call, yet by the
    // call for node 5 the pack holds three blocks, one for each record of the update.
    EXPECT_EQ((Calls{"AddStreamInfoItem(101) [527/2 x1]",
                     "AddStreamInfoItem(5) [527/2 x1 527/2 x1 527/2 x1]", "UpdateCompleted()"}),
              observer.calls);
    COneNodeIterator device(5);
    EXPECT_STREQ("<ITEM RES=\"CIF\" RATE=\"6\"/>", device.GetNode()->GetChStreamInfo());

    observer.Clear();
    Apply(527, MOD, std::vector<_ncfg_ch_stream_info>{Stream(101, "<ITEM RES=\"VGA\" RATE=\"5\"/>")});
    Apply(527, DEL, std::vector<_ncfg_ch_stream_info>{Stream(101, "")});
    EXPECT_EQ((Calls{"ModifyStreamInfoItem(101,101) [527/4 x1]", "UpdateCompleted()",
                     "DeleteStreamInfoItem(101) [527/3 x1]", "UpdateCompleted()"}),
              observer.calls);
    COneNodeIterator channel(101);
    // The delete is announced, but the node keeps its last text.
    EXPECT_STREQ("<ITEM RES=\"VGA\" RATE=\"5\"/>", channel.GetNode()->GetChStreamInfo());

    // A text filling its whole field without terminator is kept within the field.
    _ncfg_ch_stream_info full = Stream(101, "");
    // SetText would leave a terminator, so the field is filled directly.
    std::memset(full.streamInfo, 'z', sizeof(full.streamInfo));
    Apply(527, ADD, std::vector<_ncfg_ch_stream_info>{full});
    // The comparison reads a C string, so it also needs the node to end its own copy after the 252
    // characters.
    EXPECT_EQ(std::string(252, 'z'), channel.GetNode()->GetChStreamInfo());
}

TEST_F(LinkUpdateTest, StreamDescriptionQueries)
{
    Apply(527, ADD, std::vector<_ncfg_ch_stream_info>{
                        Stream(101, "<ITEM RES=\"1280x720\" RATE=\"25\"/><ITEM RES=\"CIF\" "
                                    "RATE=\"12\"/><ITEM RES=\"0x720\"/><ITEM RES=\"huge\"/>")});
    COneNodeIterator it(101);
    CLocalNode* channel = it.GetNode();
    EXPECT_EQ(4, channel->GetChStreamCount());
    struct Case
    {
        int index;
        bool ok;
        int width, height;
        const char* info;
    };
    // Indexes start at 0 but the printed number at 1. "1280x720" is read as two numbers and CIF
    // stands for 360 by 288. "0x720" fails although both outputs have been written, while "huge"
    // and an index out of range leave them at -1. Without a RATE nothing stands before "fps".
    const Case cases[] = {
        {0, true, 1280, 720, "1 1280x720 25fps"},
        {1, true, 360, 288, "2 CIF 12fps"},
        {2, false, 0, 720, "3 0x720 fps"},
        {3, false, -1, -1, "4 huge fps"},
        {4, false, -1, -1, nullptr},
        {-1, false, -1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Start at a value no resolution has, so that an output left alone can be told from one
        // that was set.
        int w = -1, h = -1;
        EXPECT_EQ(c.ok, channel->GetStreamResolution(c.index, w, h));
        EXPECT_EQ(c.width, w);
        EXPECT_EQ(c.height, h);
        char text[32] = "untouched";
        EXPECT_EQ(c.info != nullptr, channel->GetChStreamInfo(c.index, text, sizeof(text)));
        EXPECT_STREQ(c.info ? c.info : "untouched", text);
    }
    // Room for five characters and the terminator: "2 CIF 12fps" is cut to "2 CIF", and the call
    // still reports success.
    char small[6];
    EXPECT_TRUE(channel->GetChStreamInfo(1, small, sizeof(small)));
    EXPECT_STREQ("2 CIF", small);

    // An empty text, an element without its end and plain words hold no complete stream. The
    // pointer held through the iterator shows each new text without another lookup.
    for (const char* text : {"", "<ITEM RES=\"D1\"", "plain words"}) {
        SCOPED_TRACE(text);
        Apply(527, ADD, std::vector<_ncfg_ch_stream_info>{Stream(101, text)});
        EXPECT_EQ(0, channel->GetChStreamCount());
        int w = 0, h = 0;
        EXPECT_FALSE(channel->GetStreamResolution(0, w, h));
    }

    // A description cut short by its writer still gives its complete streams.
    Apply(527, ADD, std::vector<_ncfg_ch_stream_info>{Stream(
                        101, "<ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"12\"/><ITEM RES=\"QC")});
    // The third element breaks off inside its attribute and is not counted, so index 2 is refused
    // below.
    EXPECT_EQ(2, channel->GetChStreamCount());
    int w = 0, h = 0;
    EXPECT_TRUE(channel->GetStreamResolution(1, w, h));
    EXPECT_EQ(360, w);
    EXPECT_EQ(288, h);
    EXPECT_FALSE(channel->GetStreamResolution(2, w, h));
    char text[32];
    EXPECT_TRUE(channel->GetChStreamInfo(0, text, sizeof(text)));
    EXPECT_STREQ("1 D1 25fps", text);
}

TEST_F(LinkUpdateTest, Schedules)
{
    Apply(526, ADD, std::vector<_ncfg_device_sensor_info>{Sensor(5, 1, 301, "S")});
    observer.Clear();
    struct Step
    {
        tuint32 item;
        tuint16 operation;
        _node_schedule_info record;
        std::string call;
    };
    // The rows run in order on the same nodes. The delete names schedule 9 while 6 is set and
    // still takes effect, so the schedule id is not compared. Node 999 is unknown and raises no
    // call.
    const Step steps[] = {
        {771, ADD, Schedule(101, 5), "AddChannelRecordSchedule(101) [771/2 x1]"},
        {771, MOD, Schedule(101, 6), "ChangeChannelRecordSchedule(101,101) [771/4 x1]"},
        {1537, ADD, Schedule(101, 8), "AddChannelMotionSchedule(101) [1537/2 x1]"},
        {1538, ADD, Schedule(301, 3), "AddSensorSchedule(301) [1538/2 x1]"},
        {1538, ADD, Schedule(999, 3), ""},
        {771, DEL, Schedule(101, 9), "DeleteChannelRecordSchedule(101) [771/3 x1]"},
        {1538, ADD, Schedule(5, 3), "AddSensorSchedule(5) [1538/2 x1]"},  // a device keeps none
    };
    for (const Step& s : steps) {
        observer.Clear();
        Apply(s.item, s.operation, std::vector<_node_schedule_info>{s.record});
        Calls expected;
        if (!s.call.empty())
            expected.push_back(s.call);
        expected.push_back("UpdateCompleted()");
        EXPECT_EQ(expected, observer.calls) << s.item << "/" << s.operation;
    }
    COneNodeIterator channel(101);
    COneNodeIterator sensor(301);
    tuint32 id = 0;
    // Deleting the record schedule leaves the motion schedule of the same channel in place; a node
    // keeps the two apart.
    EXPECT_FALSE(channel.GetNode()->GetRecordSchedule(id));
    EXPECT_TRUE(channel.GetNode()->GetMotionSchedule(id));
    EXPECT_EQ(8u, id);
    EXPECT_TRUE(sensor.GetNode()->GetSensorSchedule(id));
    EXPECT_EQ(3u, id);
}

TEST_F(LinkUpdateTest, IdMap)
{
    // The middle value is the key, compared by its low 32 bits: 0x100000007 and 7 are the same
    // key, so the second record is dropped.
    Apply(518, ADD, std::vector<_ncfg_id_map_info>{{1, 0x100000007ull, 9}, {2, 7, 10}, {3, 8, 11}});
    // Deletes go by the key alone, with zeros elsewhere: key 8 takes out the third record, and key
    // 99 matches nothing.
    Apply(518, DEL, std::vector<_ncfg_id_map_info>{{0, 8, 0}, {0, 99, 0}});
    // Changes to the id map raise no call of their own, just the end of the update.
    EXPECT_EQ((Calls{"UpdateCompleted()", "UpdateCompleted()"}), observer.calls);
    unsigned int item = 518;
    CConfigPack pack;
    GARNET_GetConfigPackByID(&item, 1, pack);
    const std::vector<_ncfg_id_map_info> records = Records<_ncfg_id_map_info>(pack, 518);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(1u, records[0].nodeID);  // the first record of key 7 stays
}

} // namespace
