// The rights model: the effective mask with area inheritance over an edited map, the direct
// entry, agreement with the user store's check, and the records a rights edit turns into.
#include "UserTestSupport.h"

#include "user/CRights.h"
#include "user/RIGHT_TYPE_DEF.h"

#include <Garnet.h>
#include <NodeConfigStruct.h>
#include <Warden.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace user_test
{
namespace
{

using namespace CONFIGPACK_STRUCT;
using namespace RIGHT_TYPE_DEF;

// Areas 100 > 101 > 102 and a lone area 110; recorder 200 in area 101 with channel 201 in area
// 102, channel 202 in no area and alarm input 210; alarm input 310 of a device outside the
// tree.
class RightsModelTest : public UserTest
{
protected:
    void SetUp() override
    {
        // The tree is handed over as one configuration pack, in the form the library takes its
        // node updates, so these tests need no page.
        UserTest::SetUp();
        CConfigPack pack;
        std::list<_ncfg_area_info> areas;
        for (tuint64 id : {100u, 101u, 102u, 110u}) {
            _ncfg_area_info a;
            // The records are plain structures, and clearing them gives every field not set below
            // a defined value.
            std::memset(&a, 0, sizeof(a));
            a.nodeID = id;
            std::strcpy(a.name, "area");
            areas.push_back(a);
        }
        _ncfg_device_info d;
        std::memset(&d, 0, sizeof(d));
        d.nodeID = 200;
        std::strcpy(d.name, "recorder");
        d.nodeType = 0x102;
        d.channelNum = 2;
        std::list<_ncfg_device_ch_info> channels;
        // Gives channel nodes 201 and 202, numbered 0 and 1 on recorder 200.
        for (tuint64 i = 0; i < 2; ++i) {
            _ncfg_device_ch_info c;
            std::memset(&c, 0, sizeof(c));
            c.devID = 200;
            c.channelNum = i;
            c.nodeID = 201 + i;
            std::strcpy(c.name, "camera");
            channels.push_back(c);
        }
        std::list<_ncfg_device_sensor_info> sensors;
        // Sensor 310 names device 999, for which there is no device record, so its way up ends
        // there.
        for (auto ids : {std::make_pair(210u, 200u), std::make_pair(310u, 999u)}) {
            _ncfg_device_sensor_info s;
            std::memset(&s, 0, sizeof(s));
            s.nodeID = ids.first;
            s.devID = ids.second;
            sensors.push_back(s);
        }
        // Each pair is a node and the area that holds it. Channel 201 is placed in 102 although
        // its recorder is in 101, while 202 and area 110 have no pair, so the cases can tell area
        // inheritance from device inheritance.
        std::list<_ncfg_disptch_device_info> links = {
            {101, 100}, {102, 101}, {200, 101}, {201, 102}};
        pack.AddListItemInfo(areas, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO, OPERATOR_ADD, 0);
        pack.AddListItemInfo(std::list<_ncfg_device_info>(1, d),
                             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_ADD, 0);
        pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO,
                             OPERATOR_ADD, 0);
        pack.AddListItemInfo(sensors, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_SENSOR_INFO,
                             OPERATOR_ADD, 0);
        pack.AddListItemInfo(links, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE, OPERATOR_ADD, 0);
        GARNET_UpdateNodeInfo(&pack);
    }

    static CRights Of(const CRights::RightMap& map)
    {
        CRights rights;
        // Entries with mask 0 are set like any others. Several cases depend on a zero entry being
        // different from no entry.
        for (const auto& entry : map)
            rights.SetNodeRight(entry.first, entry.second);
        return rights;
    }
};

typedef std::tuple<tuint16, tuint64, tuint64> Record; // operation, node, mask

std::vector<Record> RightRecords(const CConfigPack& pack, tuint64 user)
{
    // Flattens the blocks in pack order, so that a plain comparison also checks the order of the
    // operations.
    std::vector<Record> records;
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock reader(block);
        EXPECT_EQ(reader.GetItemHead().itemID,
                  static_cast<tuint64>(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS));
        while (const _node_access_rights* r = reader.GetNext<_node_access_rights>()) {
            // Records are packed to 4 bytes: copy the fields before using them.
            const tuint64 userID = r->userID, nodeID = r->nodeID, mask = r->rightMask;
            // The operation is held in the item head and not in the record, so it is read after
            // GetNext has moved to the record it belongs to.
            const tuint16 operation = reader.GetItemHead().operatorType;
            EXPECT_EQ(userID, user);
            records.emplace_back(operation, nodeID, mask);
        }
    }
    return records;
}

TEST_F(RightsModelTest, EffectiveMaskComesFromTheNearestEntry)
{
    // Channel 201 is looked up at itself, then 102, 101 and 100, and the first entry found
    // decides, even if its mask is 0. Channel 202 has no area and goes to recorder 200 instead.
    // Sensor 210 goes 200, 101, 100, where it finds 0x8.
    const struct
    {
        const char* name;
        CRights::RightMap map;
        unsigned int node;
        bool found;
        unsigned long long mask;
    } cases[] = {
        {"channel inherits from the grandparent area", {{100, 0x2}}, 201, true, 0x2},
        {"own area with mask 0 hides the one above", {{100, 0x3F}, {102, 0}}, 201, true, 0},
        {"own entry wins", {{100, 0x3F}, {201, 0x1}}, 201, true, 0x1},
        {"channel in no area asks its device", {{200, 0x40}}, 202, true, 0x40},
        {"device inherits from its area", {{101, 0x4}}, 200, true, 0x4},
        {"device entry does not reach a channel in an area", {{200, 0x40}}, 201, false, 0},
        {"sensor is its device's", {{100, 0x8}}, 210, true, 0x8},
        {"sensor of a device outside the tree has none", {{999, 0x8}}, 310, false, 0},
        {"lone area sees nothing above", {{100, 0x2}}, 110, false, 0},
        {"node outside tree and map", {{100, 0x2}}, 4242, false, 0},
        {"node outside the tree with an entry", {{4242, 0x10}}, 4242, true, 0x10},
        {"empty map", {}, 201, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd start value shows that GetNodeRight writes the mask even when it finds nothing:
        // those cases expect 0.
        unsigned long long mask = 0xBAD;
        EXPECT_EQ(Of(c.map).GetNodeRight(c.node, mask), c.found);
        EXPECT_EQ(mask, c.mask);
    }
}

TEST_F(RightsModelTest, DirectEntryIgnoresInheritanceAndKeepsMaskZero)
{
    CRights rights = Of({{100, 0x2}, {102, 0}});
    unsigned long long mask = 0xBAD;
    EXPECT_FALSE(rights.GetNodeDirectRight(201, mask));
    // Unlike GetNodeRight, the direct lookup leaves the caller's mask untouched when there is no
    // entry, so callers must look at the result first.
    EXPECT_EQ(mask, 0xBADu);
    EXPECT_TRUE(rights.GetNodeDirectRight(102, mask));
    EXPECT_EQ(mask, 0u);

    // Taking away the zero entry opens the way up again: 201 now passes 102 and 101 and gets 0x2
    // from 100.
    rights.RemoveNodeRight(102);
    EXPECT_TRUE(rights.GetNodeRight(201, mask));
    EXPECT_EQ(mask, 0x2u);
    CRights copy;
    copy = rights;
    rights.RemoveAll();
    // The list starts with an unrelated entry to show that GetRightsList replaces the contents and
    // does not add to them.
    std::map<unsigned int, unsigned long long> list = {{7, 7}};
    rights.GetRightsList(list);
    EXPECT_TRUE(list.empty());
    // The copy was made before RemoveAll and still has its entry, so the two objects do not share
    // their map.
    copy.GetRightsList(list);
    EXPECT_EQ(list, (std::map<unsigned int, unsigned long long>{{100, 0x2}}));
}

TEST_F(RightsModelTest, CopyOfAUserAgreesWithTheStoresCheck)
{
    StoreUsers({User(20, "guard", LEVEL_OPERATOR, "pw")});
    CConfigPack pack;
    pack.AddListItemInfo(
        std::list<_node_access_rights>{{20, 100, MONITOR_SPOT_RIGHT_LIVE | MONITOR_SPOT_RIGHT_PTZ},
                                       {20, 102, 0},
                                       {20, 200, DEVICE_RIGHT_TALKBACK},
                                       {20, 20, SYSTEM_RIGHT_LOG}},
        CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD, 0);
    // The rights go into the user store through a pack. The last of them uses the user's own id 20
    // as node, which is how system rights are held.
    WARDEN_UpdateNodeInfo(&pack);

    CUserIterator it(20u);
    ASSERT_TRUE(it.HasUser());
    CUserNode* user = it.GetNext();
    const CRights rights(user);
    const unsigned long long bits[] = {MONITOR_SPOT_RIGHT_PTZ,      MONITOR_SPOT_RIGHT_LIVE,
                                       MONITOR_SPOT_RIGHT_PLAYBACK, DEVICE_RIGHT_TALKBACK,
                                       DEVICE_RIGHT_CONFIG,         SYSTEM_RIGHT_LOG,
                                       SYSTEM_RIGHT_BROADCAST};
    // Ten nodes with seven bits each, covering the ways a mask can come about: 201 gets 0 from
    // area 102, 202 and 210 get talkback from the recorder, and 110 and 310 get nothing.
    for (unsigned int node : {100u, 101u, 102u, 110u, 200u, 201u, 202u, 210u, 310u, 20u}) {
        for (unsigned long long bit : bits) {
            SCOPED_TRACE(testing::Message() << "node " << node << " bit " << bit);
            unsigned long long mask = 0;
            rights.GetNodeRight(node, mask);
            EXPECT_EQ(user->CheckNodeRight(node, bit), (mask & bit) != 0);
        }
    }
    // The formula in the loop does not cover these two. Asking for no right succeeds although 201
    // has mask 0, and asking for all rights fails for a node that has just the log right.
    EXPECT_TRUE(user->CheckNodeRight(201, RIGHT_NONE));
    EXPECT_FALSE(user->CheckNodeRight(20, RIGHT_ALL));

    std::map<unsigned int, unsigned long long> list;
    // A null user is accepted and gives an empty set of rights.
    CRights(nullptr).GetRightsList(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(RightsModelTest, EditBecomesModifyDeleteThenAddRecords)
{
    const tuint16 ADD = OPERATOR_ADD, DEL = OPERATOR_DELETE, MOD = OPERATOR_MODIFY;
    // In the last case 100 and 300 are gone from the edited map and 200 goes from 0x40 to 0xC0, so
    // these three come first in id order. The adds for 50 and 150 follow, although 50 is the
    // lowest id. Delete records carry mask 0.
    const struct
    {
        const char* name;
        CRights::RightMap stored;
        CRights::RightMap edited;
        std::vector<Record> records;
    } cases[] = {
        {"same masks give nothing", {{100, 0x2}, {20, 0x40}}, {{100, 0x2}, {20, 0x40}}, {}},
        {"right moved from one area to another",
         {{100, 0x2}},
         {{110, 0x2}},
         {Record{DEL, 100, 0}, Record{ADD, 110, 0x2}}},
        {"system entry of mask 0 for a user without one", {}, {{20, 0}}, {Record{ADD, 20, 0}}},
        {"mask changed", {{201, 0x3}}, {{201, 0x1}}, {Record{MOD, 201, 0x1}}},
        {"mask cleared to 0 is a modify, not a delete",
         {{201, 0x3}},
         {{201, 0}},
         {Record{MOD, 201, 0}}},
        {"stored order: modifies and deletes ascending, then adds ascending",
         {{300, 0x1}, {100, 0x2}, {200, 0x40}},
         {{200, 0xC0}, {150, 0x4}, {50, 0x8}},
         {Record{DEL, 100, 0}, Record{MOD, 200, 0xC0}, Record{DEL, 300, 0}, Record{ADD, 50, 0x8},
          Record{ADD, 150, 0x4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigPack pack;
        // The edited rights are the object and the stored ones the argument. Exchanging them would
        // turn adds into deletes.
        const bool changed = Of(c.edited).AppendRightsChange(pack, 20, Of(c.stored));
        EXPECT_EQ(changed, !c.records.empty());
        EXPECT_EQ(RightRecords(pack, 20), c.records);
        // An edit without differences leaves the pack with no bytes in it, in line with the false
        // result.
        EXPECT_EQ(pack.GetBlockBufLen() == 0, c.records.empty());
    }
}

} // namespace
} // namespace user_test
