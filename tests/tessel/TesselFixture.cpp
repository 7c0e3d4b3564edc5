/*
 * Turns packs into plain blocks that tests can compare, and brings up the two stores the pack
 * functions read. SetUp first points the id counter at a new temporary directory, then starts both
 * stores, then fills them the same way: records are collected in a pack and handed over in one
 * update, the node tree to GARNET and the users to WARDEN. Most of those records stay in members,
 * so a test can compare results with what was loaded. TearDown stops the stores in reverse order
 * before removing the directory.
 */
#include "TesselFixture.h"

#include <cstdlib>
#include <unistd.h>

namespace tessel_test
{

using CONFIGPACK_DATA_ITEM_ID::data_item_id;

// Reads each block's header for the item, operation, record size and record count, then cuts the
// payload into byte strings. Blocks keep the order of the pack's list, which tests rely on when
// they index the result.
std::vector<Block> Blocks(const CConfigPack& pack)
{
    std::list<CConfigPack::_data_block_info> list;
    pack.GetConfigDataList(list);
    std::vector<Block> blocks;
    for (const CConfigPack::_data_block_info& info : list) {
        CExplainBlock reader(info);
        const NCFG_ITEM_HEAD& head = reader.GetItemHead();
        // Checked here so that each test reading a pack through this function also verifies the
        // destination. A mismatch is reported but reading goes on.
        EXPECT_EQ(static_cast<tuint64>(head.destination), 0u);
        Block block;
        block.item = static_cast<tuint32>(head.itemID);
        block.operation = head.operatorType;
        const char* payload = info.pData + sizeof(NCFG_ITEM_HEAD);
        const size_t size = static_cast<size_t>(head.subLen + 0);
        // Records lie back to back behind the header: with a size of 8 and a count of 2 they start
        // at payload + 0 and payload + 8.
        for (tuint16 i = 0; i < head.num; ++i)
            block.records.emplace_back(payload + i * size, size);
        blocks.push_back(block);
    }
    return blocks;
}

// The child comes first: Link(101, 100) puts area 101 under area 100. Zeroing first gives the
// remaining fields a known value.
_ncfg_disptch_device_info Link(tuint32 child, tuint32 parent)
{
    _ncfg_disptch_device_info link;
    std::memset(&link, 0, sizeof(link));
    link.nodeID = child;
    link.parentID = parent;
    return link;
}

_node_access_rights Right(tuint32 user, tuint32 node, tuint64 mask)
{
    _node_access_rights right;
    std::memset(&right, 0, sizeof(right));
    right.userID = user;
    right.nodeID = node;
    right.rightMask = mask;
    return right;
}

namespace
{

// Fixes the operation to add, since SetUp loads stores that have just been started.
template <class Record>
void Add(CConfigPack& pack, data_item_id item, const std::list<Record>& records)
{
    pack.AddListItemInfo(records, item, OPERATOR_ADD, 0);
}

} // namespace

void TesselFixture::SetUp()
{
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tessel_packXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_strDir = pattern;
    // Must come before anything that draws an id, because the counter file is looked up under this
    // path.
    ASSERT_TRUE(TESSEL_SetExePath(m_strDir.c_str()));
    GARNET_Initial(4609);
    WARDEN_Initial(4609);

    std::memset(m_Areas, 0, sizeof(m_Areas));
    m_Areas[0].nodeID = 100;
    SetText(m_Areas[0].name, "north");
    m_Areas[1].nodeID = 101;
    SetText(m_Areas[1].name, "yard");
    std::memset(&m_Device, 0, sizeof(m_Device));
    m_Device.nodeID = 200;
    SetText(m_Device.name, "gate recorder");
    SetText(m_Device.connectIP, "10.0.0.5");
    m_Device.port = 6036;
    m_Device.channelNum = 2;
    SetText(m_Device.userName, "admin");
    SetText(m_Device.password, "pw");
    m_Device.nodeType = 0x102;
    m_Device.sensorInNum = 1;
    m_Device.alarmOutNum = 1;
    std::memset(m_Channels, 0, sizeof(m_Channels));
    // Channel numbers count from 0 but names from 1: i = 0 gives node 201 named "cam 1", and i = 1
    // gives node 202 named "cam 2".
    for (int i = 0; i < 2; ++i) {
        m_Channels[i].devID = 200;
        m_Channels[i].channelNum = static_cast<tuint64>(i);
        m_Channels[i].nodeID = 201 + i;
        SetText(m_Channels[i].name, "cam " + std::to_string(i + 1));
        m_Channels[i].streamCount = 2;
        m_Channels[i].mainStream = 1;
        m_Channels[i].firstSubStream = 2;
        m_Channels[i].recordStream = 1;
    }
    std::memset(&m_Sensor, 0, sizeof(m_Sensor));
    m_Sensor.devID = 200;
    m_Sensor.nodeID = 210;
    SetText(m_Sensor.name, "door");
    _ncfg_ch_stream_info stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.channelID = 201;
    SetText(stream.streamInfo, "<ITEM RES=\"D1\" RATE=\"25\"/>");

    CConfigPack tree;
    Add(tree, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO,
        std::list<_ncfg_area_info>(m_Areas, m_Areas + 2));
    Add(tree, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, std::list<_ncfg_device_info>{m_Device});
    Add(tree, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO,
        std::list<_ncfg_device_ch_info>(m_Channels, m_Channels + 2));
    Add(tree, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_SENSOR_INFO,
        std::list<_ncfg_device_sensor_info>{m_Sensor});
    Add(tree, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_CH_STREAM_INFO, std::list<_ncfg_ch_stream_info>{stream});
    Add(tree, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE,
        std::list<_ncfg_disptch_device_info>{Link(101, 100), Link(201, 101)});
    GARNET_UpdateNodeInfo(&tree);

    _user_info super;
    std::memset(&super, 0, sizeof(super));
    super.userID = 10;
    SetText(super.name, "root");
    super.userLevel = 5;
    // Copying the zeroed super record leaves no byte of m_Admin undefined. The super administrator
    // itself is not kept in a member.
    m_Admin = super;
    m_Admin.userID = 11;
    SetText(m_Admin.name, "boss");
    char stored[64];
    // Each hash has its own salt, so the stored text cannot be computed again later. A test that
    // needs it must take it from m_Admin.
    ASSERT_TRUE(TESSEL_HashUserPassword("boss pw", stored, sizeof(stored)));
    SetText(m_Admin.password, stored);
    SetText(m_Admin.email, "boss@example.com");
    SetText(m_Admin.tel, "5551234");
    SetText(m_Admin.description, "head of security");
    m_Admin.userLevel = 4;
    m_Admin.type = 1;
    m_Admin.rightsCtrlEnable = 1;
    // The operator starts as a copy of the administrator and therefore shares the password hash,
    // contact fields, type and rightsCtrlEnable. Only the id, name, level and lock flag differ.
    m_Operator = m_Admin;
    m_Operator.userID = 12;
    SetText(m_Operator.name, "guard");
    m_Operator.userLevel = 2;
    m_Operator.lockFlag = 1;
    CConfigPack users;
    Add(users, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO,
        std::list<_user_info>{super, m_Admin, m_Operator});
    Add(users, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS,
        std::list<_node_access_rights>{Right(11, 11, 0x8DF), Right(11, 200, 0x1C0),
                                       Right(12, 201, 0x2)});
    WARDEN_UpdateNodeInfo(&users);
}

void TesselFixture::TearDown()
{
    WARDEN_Quit();
    GARNET_Quit();
    // The single quotes keep the path one word for the shell.
    std::system(("rm -rf '" + m_strDir + "'").c_str());
}

} // namespace tessel_test
