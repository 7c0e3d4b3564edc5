// Applying packs: which observer calls each block raises, with which announcement packs, and
// the observer list itself.
#include "GarnetTestSupport.h"

using namespace garnet_test;

namespace
{

// Applies packs and compares the exact sequence of observer calls, recorded as text. In
// "AddItem(1) [513/2 x1]" the brackets describe the announcement pack: block id, operation and
// number of records. Records are announced one by one in block order, and a single
// UpdateCompleted() closes a pack that holds a block meant for the nodes. Tests that register
// observers of their own unregister them before these go out of scope, since registration takes
// only their address.
class UpdateDispatchTest : public GarnetTest
{
};

typedef std::vector<std::string> Calls;

// fill adds blocks to an empty pack; expected lists the calls for that one pack in order, as the
// recorder is cleared before each case.
struct PackCase
{
    const char* name;
    std::function<void(CConfigPack&)> fill;
    Calls expected;
};

TEST_F(UpdateDispatchTest, NodeBlocksAnnounceEachRecord)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "Gate")});
    Apply(526, ADD, std::vector<_ncfg_device_sensor_info>{Sensor(100, 1, 301, "S1")});
    Watch();
    // The cases share one tree and depend on their order: the second modifies and deletes the
    // devices that the first added, and the sensor case deletes sensor 301 added before Watch().
    const PackCase cases[] = {
        {"three devices added",
         [](CConfigPack& p) {
             // One block of three records raises three calls, each with a pack of its own holding
             // a single record.
             AddBlock(p, 513, ADD, std::vector<_ncfg_device_info>{Device(1, "a"), Device(2, "b"),
                                                                  Device(3, "c")});
         },
         {"AddItem(1) [513/2 x1]", "AddItem(2) [513/2 x1]", "AddItem(3) [513/2 x1]",
          "UpdateCompleted()"}},
        {"devices modified and deleted",
         [](CConfigPack& p) {
             // The modify block comes first in the pack, so its call precedes both deletes. The
             // two ids in ModifyItem(2,2) belong to the old and the new node.
             AddBlock(p, 513, MOD, std::vector<_ncfg_device_info>{Device(2, "B")});
             AddBlock(p, 513, DEL, std::vector<_ncfg_device_info>{Device(1, "a"), Device(3, "c")});
         },
         {"ModifyItem(2,2) [513/4 x1]", "DeleteItem(1) [513/3 x1]", "DeleteItem(3) [513/3 x1]",
          "UpdateCompleted()"}},
        {"server kinds",
         [](CConfigPack& p) {
             AddBlock(p, 515, ADD, std::vector<_ncfg_storage_info>{Storage(20)});
             AddBlock(p, 516, ADD, std::vector<_ncfg_transfer_info>{Transfer(30, 4609)});
             AddBlock(p, 517, ADD, std::vector<_ncfg_other_server_info>{Other(40, 13)});
             AddBlock(p, 524, ADD, std::vector<_ncfg_area_info>{Area(50, "A")});
         },
         {"AddItem(20) [515/2 x1]", "AddItem(30) [516/2 x1]", "AddItem(40) [517/2 x1]",
          "AddItem(50) [524/2 x1]", "UpdateCompleted()"}},
        {"sensor deleted", [](CConfigPack& p) {
             AddBlock(p, 526, DEL, std::vector<_ncfg_device_sensor_info>{Sensor(100, 1, 301, "")});
         },
         {"DeleteItem(301) [526/3 x1]", "UpdateCompleted()"}},
        {"unknown ids changed nothing",
         [](CConfigPack& p) {
             // A delete or modify for an id the tree lacks is passed over without a call, but the
             // pack still ends with UpdateCompleted().
             AddBlock(p, 513, DEL, std::vector<_ncfg_device_info>{Device(77, "x")});
             AddBlock(p, 513, MOD, std::vector<_ncfg_device_info>{Device(78, "x")});
         },
         {"UpdateCompleted()"}},
        {"empty block and unserved operation",
         [](CConfigPack& p) {
             // An empty block, a modify of block 518 and the operation 9 each change no node, yet
             // the pack still counts as one for the nodes and is closed as usual.
             AddBlock(p, 514, ADD, std::vector<_ncfg_device_ch_info>{});
             AddBlock(p, 518, MOD, std::vector<_ncfg_id_map_info>{{1, 2, 3}});
             AddBlock(p, 513, 9, std::vector<_ncfg_device_info>{Device(79, "x")});
         },
         {"UpdateCompleted()"}},
        {"blocks for other managers only",
         [](CConfigPack& p) {
             // None of these block ids concerns the nodes, so even UpdateCompleted() is left out.
             AddBlock(p, 1281, ADD, std::vector<char>(520, 0));
             AddBlock(p, 131078, ADD, std::vector<char>(88, 0));
             AddBlock(p, 519, ADD, std::vector<char>(48, 0));
         },
         {}},
        {"node item id with high bits set",
         [](CConfigPack& p) {
             // The low 32 bits of this id read 513. That isn't enough to add device 80, though the
             // pack is still closed with UpdateCompleted().
             AddBlock(p, (1ull << 32) | 513, ADD, std::vector<_ncfg_device_info>{Device(80, "x")});
         },
         {"UpdateCompleted()"}},
        {"record of the wrong size",
         [](CConfigPack& p) { AddBlock(p, 513, ADD, std::vector<_ncfg_area_info>{Area(81, "x")}); },
         {"UpdateCompleted()"}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        observer.Clear();
        CConfigPack pack;
        c.fill(pack);
        GARNET_UpdateNodeInfo(&pack);
        EXPECT_EQ(c.expected, observer.calls);
    }
    // Checks the tree itself, as silence alone wouldn't prove that nothing was stored: 1, 3 and
    // 301 were deleted, 80 had the high bits set and 81 came in a record of the wrong size.
    for (tuint32 absent : {1u, 3u, 80u, 81u, 301u}) {
        COneNodeIterator it(absent);
        EXPECT_EQ(nullptr, it.GetNode()) << absent;
    }
    observer.Clear();
    // A null pack is accepted and raises no call, not even UpdateCompleted().
    GARNET_UpdateNodeInfo(nullptr);
    EXPECT_TRUE(observer.calls.empty());
}

// The announced records are the new ones; the old node of a modify is a detached copy.
TEST_F(UpdateDispatchTest, ModifyHandsOldCopyAndNewNode)
{
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "Before")});
    std::string oldName, newName, packName;
    // Starts as true so that the false expected at the end can only come from the hook having run.
    bool oldIsTreeNode = true;
    struct Capture : CUpdateOperator
    {
        // Must be set before a modify is applied, because calling an empty std::function throws.
        std::function<void(const CLocalNode*, const CLocalNode*, CConfigPack&)> hook;
        void ModifyItem(const CLocalNode* o, const CLocalNode* n, CConfigPack& p) override
        {
            hook(o, n, p);
        }
    } capture;
    capture.hook = [&](const CLocalNode* o, const CLocalNode* n, CConfigPack& p) {
        // The names are copied out during the call, so the test needs neither node once the call
        // has returned.
        char text[64];
        o->GetNodeName(text, sizeof(text));
        oldName = text;
        n->GetNodeName(text, sizeof(text));
        newName = text;
        COneNodeIterator tree(101);
        // The tree is searched by id while the call is running; a different address shows that the
        // old node is an object apart from the one in the tree.
        oldIsTreeNode = tree.GetNode() == o;
        packName = Records<_ncfg_device_ch_info>(p, 514).at(0).name;
    };
    GARNET_AddNodeUpdateObserver(&capture);
    Apply(514, MOD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "After")});
    // The hook refers to locals of this test, so the observer leaves the list as soon as the one
    // modify is done.
    GARNET_DelNodeUpdateObserver(&capture);
    EXPECT_EQ("Before", oldName);
    EXPECT_EQ("After", newName);
    EXPECT_EQ("After", packName);
    EXPECT_FALSE(oldIsTreeNode);
}

// Channels and sensors link to their device when it is already in the tree.
TEST_F(UpdateDispatchTest, DeviceLinksFollowBlockOrder)
{
    struct Case
    {
        const char* name;
        bool deviceFirst;
        std::string channels;
        tuint32 devID;
    };
    // Both cases hold the same two records and differ only in block order. With the channel first
    // it stays without a device: its device id reads 0 and the device, added afterwards, doesn't
    // pick it up.
    const Case cases[] = {{"device first", true, "101", 100}, {"channel first", false, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigPack pack;
        auto device = [&] { AddBlock(pack, 513, ADD, std::vector<_ncfg_device_info>{Device(100, "D")}); };
        auto channel = [&] {
            AddBlock(pack, 514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "C")});
        };
        if (c.deviceFirst) {
            device();
            channel();
        } else {
            channel();
            device();
        }
        GARNET_UpdateNodeInfo(&pack);
        CDevCHIterator channels(100);
        EXPECT_EQ(c.channels, Ids(channels));
        COneNodeIterator it(101);
        EXPECT_EQ(c.devID, it.GetNode()->GetDevID());
        // Empties the tree for the next case. Otherwise device 100 would already be there when the
        // second case adds its channel first, and the link would be made after all.
        GARNET_ClearNodeInfo();
    }
}

// Deleting a child announces it while both device links still stand.
TEST_F(UpdateDispatchTest, ChildDeleteAnnouncedBeforeUnlinking)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "D")});
    Apply(526, ADD, std::vector<_ncfg_device_sensor_info>{Sensor(100, 1, 301, "S")});
    Watch();
    std::string seen;
    observer.onCall = [&](const std::string& call) {
        // Lets only calls that start with "DeleteItem" through. The closing UpdateCompleted()
        // comes when sensor 301 has left the tree, and looking it up then would give a null node.
        if (call.rfind("DeleteItem", 0) != 0)
            return;
        CDevSensorIterator sensors(100);
        COneNodeIterator sensor(301);
        // The part before the slash is the device's own list of sensors, the part after it the
        // device id kept by the sensor: "301/100" means both directions still hold.
        seen = Ids(sensors) + "/" + std::to_string(sensor.GetNode()->GetDevID());
    };
    Apply(526, DEL, std::vector<_ncfg_device_sensor_info>{Sensor(100, 1, 301, "S")});
    EXPECT_EQ("301/100", seen);
    CDevSensorIterator after(100);
    EXPECT_EQ("", Ids(after));
}

// An add for an id the tree holds keeps the node it has, announces nothing and leaks nothing.
TEST_F(UpdateDispatchTest, AddOfExistingIdKeepsTheTreeNode)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "Old")});
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "C")});
    Watch();
    ::testing::internal::CaptureStdout();
    // Device 100 is refused without ending the block: device 102 behind it is still added and is
    // the only one announced.
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "New"), Device(102, "Next")});
    // The record differs from the stored channel in number and name. Neither is taken over, and
    // the device's list must stay "101" and not become "101,101".
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 9, 101, "C again")});
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ((Calls{"AddItem(102) [513/2 x1]", "UpdateCompleted()", "UpdateCompleted()"}),
              observer.calls);
    COneNodeIterator device(100);
    char name[64];
    device.GetNode()->GetNodeName(name, sizeof(name));
    EXPECT_STREQ("Old", name);
    CDevCHIterator channels(100);
    EXPECT_EQ("101", Ids(channels));
    COneNodeIterator channel(101);
    EXPECT_EQ(1u, channel.GetNode()->GetChannelNum());
}

// Leaves the observer list from inside a call, while the list is being told. The base call comes
// first, so the add is recorded before the removal.
class CSelfRemover : public CRecordingObserver
{
public:
    void AddItem(const CLocalNode* n, CConfigPack& p) override
    {
        CRecordingObserver::AddItem(n, p);
        GARNET_DelNodeUpdateObserver(this);
    }
};

TEST_F(UpdateDispatchTest, ObserverList)
{
    CRecordingObserver a;
    CSelfRemover b;
    CRecordingObserver c;
    std::vector<std::string> order;
    // All three write into one list, which shows the order between observers. The handlers are set
    // before registration because OnAddObserver() is raised during it.
    a.onCall = [&](const std::string& s) { order.push_back("a:" + s); };
    b.onCall = [&](const std::string& s) { order.push_back("b:" + s); };
    c.onCall = [&](const std::string& s) { order.push_back("c:" + s); };

    GARNET_AddNodeUpdateObserver(nullptr);
    GARNET_AddNodeUpdateObserver(&a);
    GARNET_AddNodeUpdateObserver(&b);
    GARNET_AddNodeUpdateObserver(&c);
    GARNET_AddNodeUpdateObserver(&a);  // moves to the end, told again
    GARNET_DelNodeUpdateObserver(&observer);  // not registered: nothing changes
    // After a's move the order is b, c, a. Area 1 reaches all three, and b's removal during its
    // call must not make c miss its turn. Area 2 then reaches only c and a.
    Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A"), Area(2, "B")});
    // One removal is enough for a, although it was added twice; b has already removed itself.
    GARNET_DelNodeUpdateObserver(&a);
    GARNET_DelNodeUpdateObserver(&c);
    EXPECT_EQ((Calls{"a:OnAddObserver()", "b:OnAddObserver()", "c:OnAddObserver()",
                     "a:OnAddObserver()",
                     "b:AddItem(1) [524/2 x1]", "c:AddItem(1) [524/2 x1]", "a:AddItem(1) [524/2 x1]",
                     "c:AddItem(2) [524/2 x1]", "a:AddItem(2) [524/2 x1]",
                     "c:UpdateCompleted()", "a:UpdateCompleted()"}),
              order);
}

// An observer may read the tree from inside its first call.
TEST_F(UpdateDispatchTest, OnAddObserverSeesTheTree)
{
    Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A")});
    std::string seen;
    // Must be in place before Watch(), which raises the first call at once. Area 1 was added
    // earlier, so seeing "1" shows that the tree can be searched at that moment.
    observer.onCall = [&](const std::string&) {
        CAllNodeIterator all;
        seen = Ids(all);
    };
    Watch();
    EXPECT_EQ("1", seen);
}

// Keeps the bare pack pointers without owning them; the test only counts them and doesn't read
// through them.
struct COtherRecorder : public CObserver<CConfigPack*>
{
    std::vector<CConfigPack*> packs;
    void Update(CConfigPack* pack, CObservable<CConfigPack*>*) override { packs.push_back(pack); }
};

TEST_F(UpdateDispatchTest, OtherInformationObservers)
{
    COtherRecorder a, b;
    GARNET_AddOtherUpdateObserver(&a);
    GARNET_AddOtherUpdateObserver(&b);
    // Adding a again must not make it hear twice: two updates leave it with two packs, where a
    // double entry would give four.
    GARNET_AddOtherUpdateObserver(&a);
    GARNET_AddOtherUpdateObserver(nullptr);
    CConfigPack pack;
    GARNET_UpdateOtherInfo(&pack);
    // b is removed between the two updates and so ends with one pack, while a goes on receiving.
    GARNET_DelOtherUpdateObserver(&b);
    GARNET_UpdateOtherInfo(&pack);
    EXPECT_EQ(2u, a.packs.size());
    EXPECT_EQ(1u, b.packs.size());
    GARNET_DelOtherUpdateObserver(&a);
}

} // namespace
