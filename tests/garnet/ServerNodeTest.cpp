// Server nodes: address tables and their count, masked modifications, partition groups and
// partition states.
#include "GarnetTestSupport.h"

using namespace garnet_test;

namespace
{

// Applies packs of server records and checks two results: what the nodes in the tree then hold,
// and which calls the shared observer recorded. Each test adds its servers first. Tests that check
// announcements call Watch() after that, so the setup's own calls stay out of the expected lists.
// Nodes are then looked up by id through COneNodeIterator and read through their getters or their
// raw record. Group and partition records carry a server id, so one block may serve several nodes.
class ServerNodeTest : public GarnetTest
{
};

// The cast is unchecked, so the caller must name the record type that belongs to the node's block,
// such as _ncfg_storage_info for a node added by block 515. The node must exist, as it is
// dereferenced here.
template <typename Record>
const Record& InfoOf(CLocalNode* node)
{
    return *static_cast<const Record*>(node->GetNodeInfo());
}

TEST_F(ServerNodeTest, SetServiceIPPortFillsBothTablesAndAnnounces)
{
    Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(20)});
    Watch();
    std::vector<std::string> first, second;
    for (int i = 0; i < 10; ++i) {
        first.push_back("10.1.0." + std::to_string(i));
        second.push_back("10.2.0." + std::to_string(i));
    }
    first[0] = std::string(150, 'a');  // longer than an entry holds
    std::vector<const char*> list1, list2;
    // The pointers are taken only once both string vectors have stopped growing and first[0] has
    // its long text. Short strings may keep their characters inside the string object, so a later
    // reallocation would leave the pointers dangling.
    for (int i = 0; i < 10; ++i) {
        list1.push_back(first[i].c_str());
        list2.push_back(second[i].c_str());
    }

    struct Case
    {
        int count;
        // The count as stored in the record: 10 stays 10 although the tables are read as holding
        // eight entries, and -2 becomes 0.
        tuint8 countByte;
        // What GetServerAddressCount makes of that byte, capped at eight, so it can bound a walk
        // over the tables where the raw byte can't.
        int readableCount;
        // The 150 characters given for the first address come back as 99, which with the
        // terminator fill 100 bytes.
        std::string entry0;
        std::string entry0b;
    };
    // The cases run in this order on the same node. Count 3 follows a full table, so entries 3 to
    // 7 pass only if the call blanks what the case before left there.
    const Case cases[] = {
        {10, 10, 8, std::string(99, 'a'), "10.2.0.0"},
        {3, 3, 3, std::string(99, 'a'), "10.2.0.0"},
        {0, 0, 0, "", ""},
        {-2, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        observer.Clear();
        CConfigPack pack;
        ASSERT_TRUE(GARNET_SetServiceIPPort(20, list1.data(), list2.data(), c.count, 7000, &pack));
        // The caller's pack receives the same single modify record that the observer is handed on
        // the next line; no UpdateCompleted() follows a change made through this call.
        EXPECT_EQ("515/4 x1", Describe(pack));
        EXPECT_EQ((std::vector<std::string>{"ModifyItem(20,20) [515/4 x1]"}), observer.calls);
        COneNodeIterator it(20);
        const _ncfg_storage_info& info = InfoOf<_ncfg_storage_info>(it.GetNode());
        EXPECT_EQ(c.countByte, info.addressCount);
        EXPECT_EQ(c.readableCount, GetServerAddressCount(info));
        EXPECT_EQ(7000, info.port);
        for (int i = 1; i < 8; ++i) {
            const bool filled = i < c.count;
            EXPECT_EQ(filled ? second[i] : "", std::string(info.addressList2[i]));
        }
        char a[100], b[100];
        ASSERT_TRUE(it.GetNode()->GetConnectIP(a, sizeof(a), b, sizeof(b)));
        EXPECT_EQ(c.entry0, a);
        EXPECT_EQ(c.entry0b, b);
    }

    observer.Clear();
    CConfigPack untouched;
    // Clearing the error first proves that the code read below was set by this failing call. For a
    // server the tree lacks, the pack stays empty and no observer is told.
    CSysHelper::SetLastError(0);
    EXPECT_FALSE(GARNET_SetServiceIPPort(99, list1.data(), list2.data(), 1, 1, &untouched));
    EXPECT_EQ(0x2000000B, CSysHelper::GetLastError());
    EXPECT_EQ("", Describe(untouched));
    EXPECT_TRUE(observer.calls.empty());
}

// Each set bit copies its part; bit 1 takes each address table from its own source.
TEST_F(ServerNodeTest, ModificationMaskCopiesOnlyItsParts)
{
    struct Case
    {
        // Value 1 selects the name, 2 both address tables with their count and port, and 4 the
        // user name and password. 7 joins these three and still leaves nodeType at 8.
        tuint64 mask;
        // whole stands for the full replacement seen with 255, which also takes over nodeType and
        // fieldMask, fields that the smaller masks leave as they were.
        bool name, address, secret, whole;
    };
    const Case cases[] = {
        {0, false, false, false, false},   {1, true, false, false, false},
        {2, false, true, false, false},    {4, false, false, true, false},
        {7, true, true, true, false},      {255, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // Each round adds the node afresh and deletes it at the end. Without the delete, the next
        // add would find id 30 taken and keep the already modified node.
        const _ncfg_transfer_info original = Transfer(30, 8, "Relay");
        Apply(516, ADD, std::vector<_ncfg_transfer_info>{original});
        _ncfg_transfer_info change = Transfer(30, 8, "Renamed");
        change.fieldMask = c.mask;
        SetText(change.userName, "newuser");
        SetText(change.password, "newpass");
        SetText(change.addressList[0], "1.1.1.1");
        SetText(change.addressList2[0], "2.2.2.2");
        change.addressCount = 2;
        change.port = 1234;
        change.nodeType = 7;
        Apply(516, MOD, std::vector<_ncfg_transfer_info>{change});

        COneNodeIterator it(30);
        const _ncfg_transfer_info& info = InfoOf<_ncfg_transfer_info>(it.GetNode());
        EXPECT_STREQ(c.name ? "Renamed" : "Relay", info.name);
        EXPECT_STREQ(c.address ? "1.1.1.1" : "10.0.0.1", info.addressList[0]);
        EXPECT_STREQ(c.address ? "2.2.2.2" : "172.16.0.1", info.addressList2[0]);
        EXPECT_EQ(c.address ? 2 : 1, info.addressCount);
        EXPECT_EQ(c.address ? 1234 : 9000, info.port);
        EXPECT_STREQ(c.secret ? "newuser" : "relay", info.userName);
        EXPECT_STREQ(c.secret ? "newpass" : "pw", info.password);
        // A partial modify doesn't store its own mask: after mask 2 the node still has the
        // fieldMask it was added with.
        EXPECT_EQ(c.whole ? c.mask : original.fieldMask, info.fieldMask);
        EXPECT_EQ(c.whole ? 7 : 8, info.nodeType);
        Apply(516, DEL, std::vector<_ncfg_transfer_info>{original});
    }
}

TEST_F(ServerNodeTest, StorageAndOtherServersApplyMasksToo)
{
    Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(20, "Store")});
    Apply(517, ADD, std::vector<_ncfg_other_server_info>{Other(40, 11, "Alarm")});
    // The new name travels in the record but lies outside mask 4, so the node must keep "Store"
    // while its password changes to "p2".
    _ncfg_storage_info s = Storage(20, "Store2");
    s.fieldMask = 4;
    SetText(s.password, "p2");
    Apply(515, MOD, std::vector<_ncfg_storage_info>{s});
    _ncfg_other_server_info o = Other(40, 11, "Alarm2");
    // Mask 2 brings in the second address table, while "Alarm2" must be ignored.
    o.fieldMask = 2;
    SetText(o.addressList2[0], "9.9.9.9");
    Apply(517, MOD, std::vector<_ncfg_other_server_info>{o});

    COneNodeIterator storage(20);
    char text[100];
    storage.GetNode()->GetNodeName(text, sizeof(text));
    EXPECT_STREQ("Store", text);
    storage.GetNode()->GetPassword(text, sizeof(text));
    EXPECT_STREQ("p2", text);
    COneNodeIterator other(40);
    char a[100], b[100];
    other.GetNode()->GetConnectIP(a, sizeof(a), b, sizeof(b));
    EXPECT_STREQ("9.9.9.9", b);
    other.GetNode()->GetNodeName(text, sizeof(text));
    EXPECT_STREQ("Alarm", text);
}

// Packs each group into one number, GUID part times ten plus kind, in the order the node lists
// them. Group(20, 2, 2, 2) gives 22. The kinds used here stay below ten, so two different groups
// can't share a tag.
std::vector<tuint32> GroupTags(CLocalNode* node)
{
    std::list<_partition_group> groups;
    node->GetPartitionGroup(groups);
    std::vector<tuint32> tags;
    for (const _partition_group& g : groups)
        tags.push_back(g.partitionGUID.Data1 * 10 + g.groupType);
    return tags;
}

TEST_F(ServerNodeTest, PartitionGroupsAddDeleteAndModify)
{
    Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(20), Storage(21)});
    COneNodeIterator s20(20);
    COneNodeIterator s21(21);
    EXPECT_EQ(1u, s20.GetNode()->GetDefaultPartitionGroupID());
    Watch();

    // The records name server 21 first, yet server 20 is announced first, and only once for its
    // two groups. Both calls carry the whole block of four, including the record for server 99,
    // which isn't in the tree and raises no call.
    Apply(770, ADD, std::vector<_partition_group>{Group(21, 3, 7, 0), Group(20, 1, 1, 1),
                                                  Group(20, 2, 2, 2), Group(99, 1, 9, 0)});
    EXPECT_EQ((std::vector<std::string>{"StorageAddPartitionGroup(20) [770/2 x4]",
                                        "StorageAddPartitionGroup(21) [770/2 x4]",
                                        "UpdateCompleted()"}),
              observer.calls);
    EXPECT_EQ((std::vector<tuint32>{11, 22}), GroupTags(s20.GetNode()));
    EXPECT_EQ((std::vector<tuint32>{70}), GroupTags(s21.GetNode()));
    EXPECT_EQ(1u, s20.GetNode()->GetDefaultPartitionGroupID());

    // Modify changes the kinds of the groups a server has and adds none.
    observer.Clear();
    // The first record turns kind 2 into kind 0, so tag 22 becomes 20. The second matches no group
    // of server 20, so no tag 51 appears. Observers get no call per server for a modify.
    Apply(770, MOD, std::vector<_partition_group>{Group(20, 2, 2, 0), Group(20, 5, 5, 1)});
    EXPECT_EQ((std::vector<std::string>{"UpdateCompleted()"}), observer.calls);
    EXPECT_EQ((std::vector<tuint32>{11, 20}), GroupTags(s20.GetNode()));

    // A delete naming two servers takes each record from its own server.
    observer.Clear();
    // Unlike the add, each delete call carries only the one record taken from that server.
    Apply(770, DEL, std::vector<_partition_group>{Group(20, 1, 1, 1), Group(21, 3, 7, 0)});
    EXPECT_EQ((std::vector<std::string>{"StorageDeletePartitionGroup(20) [770/3 x1]",
                                        "StorageDeletePartitionGroup(21) [770/3 x1]",
                                        "UpdateCompleted()"}),
              observer.calls);
    EXPECT_EQ((std::vector<tuint32>{20}), GroupTags(s20.GetNode()));
    EXPECT_TRUE(GroupTags(s21.GetNode()).empty());
    // The default group id reads 1 before, during and after these changes, so it doesn't follow
    // the list of groups.
    EXPECT_EQ(1u, s20.GetNode()->GetDefaultPartitionGroupID());
}

TEST_F(ServerNodeTest, PartitionStatesGroupByServer)
{
    Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(20), Storage(21)});
    Watch();
    // Server 77 isn't in the tree, so its record is dropped. The others keep their block order
    // within each server, giving 1 then 3 for server 20.
    Apply(769, ADD, std::vector<_net_partition_info>{Partition(20, 1), Partition(21, 2),
                                                     Partition(20, 3), Partition(77, 4)});
    auto tags = [](tuint32 id) {
        COneNodeIterator it(id);
        std::list<_net_partition_info> parts;
        it.GetNode()->GetPartitionInfo(parts);
        std::vector<int> out;
        for (const _net_partition_info& p : parts)
            out.push_back(p.partitionState[0]);
        return out;
    };
    EXPECT_EQ((std::vector<int>{1, 3}), tags(20));
    EXPECT_EQ((std::vector<int>{2}), tags(21));
    // State 0 matches neither stored record, yet both go: the delete picks by server and leaves
    // server 21 alone.
    Apply(769, DEL, std::vector<_net_partition_info>{Partition(20, 0)});
    EXPECT_TRUE(tags(20).empty());
    EXPECT_EQ((std::vector<int>{2}), tags(21));
    EXPECT_EQ((std::vector<std::string>{"UpdateCompleted()", "UpdateCompleted()"}), observer.calls);

    // The storage copy keeps the partition states.
    COneNodeIterator it(21);
    // The copy belongs to the caller, who gives it back with Release() below.
    CLocalNode* copy = it.GetNode()->CreateSameNode();
    std::list<_net_partition_info> parts;
    copy->GetPartitionInfo(parts);
    EXPECT_EQ(1u, parts.size());
    copy->Release();
}

TEST_F(ServerNodeTest, StorageChannelList)
{
    Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(20)});
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "C1")});
    COneNodeIterator s(20);
    COneNodeIterator c(101);
    CLocalNode* storage = s.GetNode();
    CLocalNode* channel = c.GetNode();

    EXPECT_FALSE(storage->DeleteChannelForStorage(channel, 0));  // never inserted
    EXPECT_TRUE(storage->InsertChannelForStorage(channel, 1));
    // A second insert of the same channel adds a second list entry rather than replacing the
    // first, and the group lookup keeps answering 1, from the first insert.
    EXPECT_TRUE(storage->InsertChannelForStorage(channel, 2));
    EXPECT_EQ(1u, storage->GetPartitionGroupID(101));
    EXPECT_EQ("101,101", [] { CMSUCHIterator it(20); return Ids(it); }());
    // The 0 matches neither group used above, and still one entry goes. The group lookup then
    // answers 0 although the channel is listed once more.
    EXPECT_TRUE(storage->DeleteChannelForStorage(channel, 0));
    EXPECT_EQ(0u, storage->GetPartitionGroupID(101));
    EXPECT_EQ("101", [] { CMSUCHIterator it(20); return Ids(it); }());
    EXPECT_TRUE(storage->DeleteChannelForStorage(channel, 0));
    // Two inserts allow two deletes; the third finds nothing and returns false, like the one
    // before any insert.
    EXPECT_FALSE(storage->DeleteChannelForStorage(channel, 0));
}

} // namespace
