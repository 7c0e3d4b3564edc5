// Rights of a user on the node tree: the effective mask with area inheritance and sensors
// asking their device, and the check with its special cases per user level.
#include "WardenTestSupport.h"

#include <cstdint>

namespace warden_test
{
namespace
{

// Areas 1000 > 1001 > 1002; device 2000 in area 1001 with channel 2001 in area 1002, channel
// 2002 in no area, channel 2003 in area 1000 and sensor 2010; sensor 2110 of a device the
// tree does not hold.
class RightsTest : public WardenTest
{
protected:
    // Sends the whole tree in one pack: areas, device, channels and sensors first, the area links
    // last. The records are zeroed before their fields are set, so whatever is not filled in reads
    // as 0.
    void SetUp() override
    {
        WardenTest::SetUp();
        CConfigPack pack;
        std::list<_ncfg_area_info> areas;
        for (tuint32 id : {1000u, 1001u, 1002u}) {
            _ncfg_area_info a;
            std::memset(&a, 0, sizeof(a));
            a.nodeID = id;
            SetText(a.name, "area " + std::to_string(id));
            areas.push_back(a);
        }
        _ncfg_device_info d;
        std::memset(&d, 0, sizeof(d));
        d.nodeID = 2000;
        SetText(d.name, "recorder");
        d.nodeType = 0x102;
        d.channelNum = 3;
        std::list<_ncfg_device_ch_info> channels;
        // The loop gives nodes 2001, 2002 and 2003; 2002 ends up in no area because the link list
        // below leaves it out.
        for (tuint32 i = 0; i < 3; ++i) {
            _ncfg_device_ch_info c;
            std::memset(&c, 0, sizeof(c));
            c.devID = 2000;
            c.channelNum = i;
            c.nodeID = 2001 + i;
            SetText(c.name, "camera");
            channels.push_back(c);
        }
        std::list<_ncfg_device_sensor_info> sensors;
        // Each pair is sensor id, then device id. No device 2999 is added, so sensor 2110 has
        // nobody to ask.
        for (auto ids : {std::make_pair(2010u, 2000u), std::make_pair(2110u, 2999u)}) {
            _ncfg_device_sensor_info s;
            std::memset(&s, 0, sizeof(s));
            s.nodeID = ids.first;
            s.devID = ids.second;
            sensors.push_back(s);
        }
        std::list<_ncfg_disptch_device_info> links;
        // Each pair is child, then parent: 2001 lies in 1002, 1002 in 1001 and 1001 in 1000, which
        // puts three areas above that channel.
        for (auto link : {std::make_pair(1001u, 1000u), std::make_pair(1002u, 1001u),
                          std::make_pair(2000u, 1001u), std::make_pair(2001u, 1002u),
                          std::make_pair(2003u, 1000u)})
            links.push_back({link.first, link.second});
        AddBlock(pack, areas, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO, OPERATOR_ADD);
        AddBlock(pack, std::list<_ncfg_device_info>(1, d),
                 CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_ADD);
        AddBlock(pack, channels, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, OPERATOR_ADD);
        AddBlock(pack, sensors, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_SENSOR_INFO,
                 OPERATOR_ADD);
        AddBlock(pack, links, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE, OPERATOR_ADD);
        GARNET_UpdateNodeInfo(&pack);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no rights are judged on
        // a tree that did not load.
        COneNodeIterator channel(2001);
        ASSERT_NE(channel.GetNode(), nullptr);
        ASSERT_EQ(channel.GetNode()->GetAreaParentNodeID(), 1002u);
    }
};

// One lookup on a hand-made rights map, keyed by node id. The found flag tells an entry with mask
// 0, which grants nothing but ends the search, from having no entry at all.
struct EffectiveCase
{
    const char* name;
    CUserNode::RightMap rights;
    unsigned int node;
    bool found;
    unsigned long long mask;
};

// The search takes the node's own entry first, then climbs the areas; a channel in no area and a
// sensor go on to their device and its areas. With 0x3F on 1000 and 0 on 1001, channel 2001 passes
// 1002, which has no entry, and stops at 1001 with found true and mask 0, so 0x3F is not reached.
TEST_F(RightsTest, EffectiveMaskComesFromTheNearestEntry)
{
    const EffectiveCase cases[] = {
        {"channel inherits from a distant area", {{1000, 0x2}}, 2001, true, 0x2},
        {"channel in the top area", {{1000, 0x2}}, 2003, true, 0x2},
        {"channel in no area asks its device, which inherits", {{1000, 0x2}}, 2002, true, 0x2},
        {"sensor asks its device", {{1000, 0x2}}, 2010, true, 0x2},
        {"sensor of a device outside the tree has none", {{1000, 0x2}, {2999, 0x40}}, 2110,
         false, 0},
        {"own entry wins", {{1000, 0x3F}, {1001, 0}, {2001, 0x1}}, 2001, true, 0x1},
        {"zero-mask area hides the one above", {{1000, 0x3F}, {1001, 0}}, 2001, true, 0},
        {"zero-mask area hides it for the device's free channel", {{1000, 0x3F}, {1001, 0}},
         2002, true, 0},
        {"area inherits from its parent", {{1000, 0x3F}, {1001, 0x4}}, 1002, true, 0x4},
        {"device entry covers only its channels in no area", {{2000, 0x40}}, 2001, false, 0},
        {"device entry for a free channel", {{2000, 0x40}}, 2002, true, 0x40},
        {"node outside the tree and the map", {{1000, 0x3F}}, 9999, false, 0},
        {"node outside the tree with an entry", {{9999, 0x4}}, 9999, true, 0x4},
        {"no entries at all", {}, 2001, false, 0},
    };
    for (const EffectiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value is a mark that no case expects, so a lookup that finds nothing must
        // still write 0 to the mask.
        unsigned long long mask = 0xDEAD;
        EXPECT_EQ(CUserNode::GetEffectiveRight(c.rights, c.node, mask), c.found);
        EXPECT_EQ(mask, c.mask);
    }
}

// Two masks are not ordinary bit tests: 0 passes even where the user holds nothing, and all ones
// is decided by level, so the administrator passes it while holding just 0x40 on that node. Other
// masks must be held in full unless the user is the super administrator: 0x6 on area 1000
// satisfies 0x6 on channel 2001 but not 0x7, as bit 0x1 is missing.
TEST_F(RightsTest, CheckFollowsLevelsAndMasks)
{
    const unsigned long long ALL = ~0ULL;
    ApplyUsers({User(10, "root", LEVEL_SUPER), User(11, "boss", LEVEL_ADMIN),
                User(12, "guard", LEVEL_OPERATOR), User(13, "odd", 1)});
    // Admin and operator hold live (0x2) and playback (0x4) on area 1000, system log (0x40)
    // on their own ids.
    ApplyRights({Right(11, 1000, 0x6), Right(11, 11, 0x40), Right(12, 1000, 0x6),
                 Right(12, 12, 0x40), Right(13, 1000, 0x6)});

    struct Case
    {
        const char* name;
        unsigned int user;
        unsigned int node;
        unsigned long long mask;
        bool allowed;
    };
    const Case cases[] = {
        {"mask 0 passes for an operator", 12, 2001, 0, true},
        {"mask 0 passes for a node nobody has rights on", 12, 9999, 0, true},
        {"super administrator passes any bit", 10, 2001, 0x20, true},
        {"super administrator passes a node outside the tree", 10, 9999, 0x1, true},
        {"super administrator passes all ones", 10, 10, ALL, true},
        {"administrator passes all ones", 11, 11, ALL, true},
        {"operator fails all ones", 12, 12, ALL, false},
        {"unknown level counts as operator for all ones", 13, 13, ALL, false},
        {"inherited single bit", 12, 2001, 0x2, true},
        {"bit not held", 12, 2001, 0x1, false},
        {"administrator without the bit", 11, 2001, 0x20, false},
        {"every bit of a multi-bit mask is held", 12, 2001, 0x6, true},
        {"part of a multi-bit mask is missing", 12, 2001, 0x7, false},
        {"system right on the own id", 12, 12, 0x40, true},
        {"system right not held", 12, 12, 0x80, false},
        {"another user's id gives nothing", 12, 11, 0x40, false},
        {"sensor through its device", 12, 2010, 0x4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUserIterator it(c.user);
        // GetNext gives null when there is no user, so these checks are fatal to keep the calls
        // below from using a null pointer.
        ASSERT_TRUE(it.HasUser());
        const CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->CheckNodeRight(c.node, c.mask), c.allowed);
        // The check agrees with the effective mask the rights pages show.
        CUserNode::RightMap rights;
        user->GetRightsList(rights);
        unsigned long long effective = 0;
        // Mask 0, all ones and the super administrator get answers that the rights map does not
        // explain, so just the other cases are compared. For mask 0x7 the effective mask is 0x6,
        // and 0x6 & 0x7 is not 0x7, which matches the refusal.
        if (c.mask != 0 && c.mask != ALL && !user->IsSuperAdmin()) {
            EXPECT_EQ(CUserNode::GetEffectiveRight(rights, c.node, effective) &&
                          (effective & c.mask) == c.mask,
                      c.allowed);
        }
    }
}

// The alarm outputs ask whether a channel is among the user's rights at all.
TEST_F(RightsTest, NodeRightMeansAnyEffectiveBit)
{
    ApplyUsers({User(10, "root", LEVEL_SUPER), User(11, "boss", LEVEL_ADMIN),
                User(12, "guard", LEVEL_OPERATOR)});
    // The administrator holds playback on area 1000 but nothing below area 1001; the
    // operator holds only the PTZ bit on channel 2003.
    ApplyRights({Right(11, 1000, 0x4), Right(11, 1001, 0), Right(12, 2003, 0x1)});

    struct Case
    {
        const char* name;
        unsigned int user;
        unsigned int node;
        bool has;
    };
    // Channel 2003 lies directly in area 1000 and gets 0x4, while 2001 climbs through 1002 and
    // 2002 through device 2000 to area 1001, where the zero entry stops both. For the operator,
    // sensor 2010 goes through device 2000, 1001 and 1000 without meeting an entry, since the one
    // on 2003 covers just that channel.
    const Case cases[] = {
        {"super administrator holds every node", 10, 2001, true},
        {"super administrator holds a node outside the tree", 10, 9999, true},
        {"inherited bit from the top area", 11, 2003, true},
        {"zero-mask area hides the node", 11, 2001, false},
        {"zero-mask area hides the device's free channel", 11, 2002, false},
        {"one bit of its own", 12, 2003, true},
        {"no entry anywhere above", 12, 2001, false},
        {"sensor of a device without rights", 12, 2010, false},
        {"node outside the tree", 12, 9999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUserIterator it(c.user);
        const CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->HasNodeRight(c.node), c.has);
    }
}

// Operator is the fallback: levels 0 and 3 match neither kind of administrator and count as
// operator, so an unknown level gives no administrator power and still passes one of the three
// tests.
TEST_F(RightsTest, ExactlyOneLevelTestHolds)
{
    ApplyUsers({User(10, "root", LEVEL_SUPER), User(11, "boss", LEVEL_ADMIN),
                User(12, "guard", LEVEL_OPERATOR), User(13, "odd", 0), User(14, "odd3", 3)});
    struct Case
    {
        unsigned int id;
        bool super, admin, op;
    };
    for (const Case& c : {Case{10, true, false, false}, Case{11, false, true, false},
                          Case{12, false, false, true}, Case{13, false, false, true},
                          Case{14, false, false, true}}) {
        SCOPED_TRACE(c.id);
        CUserIterator it(c.id);
        const CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->IsSuperAdmin(), c.super);
        EXPECT_EQ(user->IsOnlyAdmin(), c.admin);
        EXPECT_EQ(user->IsOperator(), c.op);
    }
}

} // namespace
} // namespace warden_test
