// The alarm trigger functions: the add block of a new rule under the alarm server, the delete
// block carrying the whole stored rule, and what they refuse.
#include "TesselFixture.h"

#include "AlarmTriggerDefine.h"
#include "Belfry.h"

#include <functional>

namespace tessel_test
{
namespace
{

// Node id that AddAlarmServer registers. A new rule is expected to carry it in aduNodeID although
// no caller passes it in, and the stored rule of the delete test names it too.
const unsigned int kAlarmServer = 300;

// Each test fills a fresh CConfigPack through the TESSEL functions and reads the appended blocks
// back as records. What those functions look up is put in place beforehand, the alarm server
// through GARNET_UpdateNodeInfo and stored rules through BELFRY_UpdateInfo.
class TriggerPackTest : public TesselFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up before BELFRY_Initial, and TearDown undoes the two in the
        // opposite order.
        TesselFixture::SetUp();
        BELFRY_Initial(4609);
    }
    void TearDown() override
    {
        BELFRY_Quit();
        TesselFixture::TearDown();
    }

    // Left out of SetUp on purpose of the refusal test, whose first case needs a configuration
    // without an alarm server.
    static void AddAlarmServer()
    {
        _ncfg_other_server_info server;
        std::memset(&server, 0, sizeof(server));
        server.nodeID = kAlarmServer;
        SetText(server.name, "AlarmServer");
        server.nodeType = 11;
        CConfigPack pack;
        pack.AddListItemInfo(std::list<_ncfg_other_server_info>(1, server),
                             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_OTHER_SERVER_INFO, OPERATOR_ADD,
                             0);
        GARNET_UpdateNodeInfo(&pack);
    }

    // Reads back a pack expected to hold one trigger block with one record. With any other number
    // of blocks it notes the failure and returns a zeroed record, so the caller's checks go on
    // without indexing an empty vector.
    static _alarm_trigger_info Only(const CConfigPack& pack, tuint16 operation)
    {
        const std::vector<Block> blocks = Blocks(pack);
        EXPECT_EQ(blocks.size(), 1u);
        if (blocks.size() != 1)
            return _alarm_trigger_info();
        EXPECT_EQ(blocks[0].item,
                  static_cast<tuint32>(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER));
        EXPECT_EQ(blocks[0].operation, operation);
        EXPECT_EQ(blocks[0].records.size(), 1u);
        return As<_alarm_trigger_info>(blocks[0].records.at(0));
    }
};

TEST_F(TriggerPackTest, NewRuleGetsAnIdAndTheAlarmServer)
{
    AddAlarmServer();
    CConfigPack pack;
    ASSERT_TRUE(TESSEL_CreateAlarmTrigger(pack, 210, ULMO_ALARM_SENSOR,
                                          ZORM_DEFINE::ALARM_TRIGGER_PREVIEW, 201, 0));
    const _alarm_trigger_info rule = Only(pack, OPERATOR_ADD);
    EXPECT_NE(rule.indexID, 0u);
    EXPECT_EQ(rule.aduNodeID, kAlarmServer);
    EXPECT_EQ(rule.nodeID, 210u);
    EXPECT_EQ(rule.alarmType, 2);
    EXPECT_EQ(rule.triggerType, 2);
    EXPECT_EQ(rule.triggerInfo1, 201u);
    EXPECT_EQ(rule.triggerInfo2, 0u);
    // The fields checked above are cleared in a copy, so whatever is still non-zero lies in bytes
    // no check has named. triggerInfo2 needs no clearing, as it was just compared with 0.
    _alarm_trigger_info zeroed = rule;
    zeroed.indexID = 0;
    zeroed.aduNodeID = 0;
    zeroed.nodeID = 0;
    zeroed.alarmType = 0;
    zeroed.triggerType = 0;
    zeroed.triggerInfo1 = 0;
    EXPECT_EQ(Bytes(zeroed), Bytes(_alarm_trigger_info())) << "reserved bytes are zero";

    // Ids are never handed out twice.
    CConfigPack second;
    // This call gets an empty pack of its own, so nothing in the pack can tell it which id the
    // first call took.
    ASSERT_TRUE(TESSEL_CreateAlarmTrigger(second, 201, ULMO_ALARM_MOTION,
                                          ZORM_DEFINE::ALARM_TRIGGER_AUDIO, 0, 0));
    EXPECT_NE(Only(second, OPERATOR_ADD).indexID, rule.indexID);
}

TEST_F(TriggerPackTest, RefusedCallsAppendNothing)
{
    // The order of the rows matters. The first runs before any AddAlarmServer call, and the later
    // create rows add the server themselves so that the named argument is the only reason left to
    // refuse.
    const std::vector<std::pair<const char*, std::function<bool(CConfigPack&)>>> calls = {
        {"no alarm server",
         [](CConfigPack& p) { return TESSEL_CreateAlarmTrigger(p, 210, 2, 2, 201, 0); }},
        {"source node 0",
         [](CConfigPack& p) { AddAlarmServer(); return TESSEL_CreateAlarmTrigger(p, 0, 2, 2, 201, 0); }},
        {"alarm type 4",
         [](CConfigPack& p) { AddAlarmServer(); return TESSEL_CreateAlarmTrigger(p, 210, 4, 2, 201, 0); }},
        {"trigger kind 4",
         [](CConfigPack& p) { AddAlarmServer(); return TESSEL_CreateAlarmTrigger(p, 210, 2, 4, 201, 0); }},
        {"trigger kind 0",
         [](CConfigPack& p) { AddAlarmServer(); return TESSEL_CreateAlarmTrigger(p, 210, 2, 0, 201, 0); }},
        {"delete of an unknown rule", [](CConfigPack& p) { return TESSEL_DelAlarmTrigger(p, 77); }},
        {"delete of rule 0", [](CConfigPack& p) { return TESSEL_DelAlarmTrigger(p, 0); }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        CConfigPack pack;
        EXPECT_FALSE(call.second(pack));
        // A length of 0 also rules out a block header left behind by a call that gave up halfway.
        EXPECT_EQ(pack.GetBlockBufLen(), 0u);
    }
}

TEST_F(TriggerPackTest, DeleteCarriesTheWholeStoredRule)
{
    AddAlarmServer();
    // A rule the trigger store holds, written with wide ids as an older pack might.
    _alarm_trigger_info held;
    std::memset(&held, 0, sizeof(held));
    // The low 32 bits of this id are 0x44, the number the delete below asks for; the bit above
    // them must not keep the rule from being found.
    held.indexID = 0x100000044ULL;
    held.aduNodeID = kAlarmServer;
    held.nodeID = 210;
    held.alarmType = 2;
    held.triggerType = 3;
    {
        // The pack that fills the store is scoped apart from the one under test, so the delete can
        // find the rule only in the store.
        CConfigPack pack;
        pack.AddListItemInfo(std::list<_alarm_trigger_info>(1, held),
                             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER, OPERATOR_ADD, 0);
        BELFRY_UpdateInfo(&pack);
    }
    CConfigPack pack;
    ASSERT_TRUE(TESSEL_DelAlarmTrigger(pack, 0x44));
    _alarm_trigger_info expected = held;
    // The id is the one field that differs from the held rule: the block carries 0x44 and not
    // 0x100000044. All other bytes must come through unchanged.
    expected.indexID = 0x44;
    EXPECT_EQ(Bytes(Only(pack, OPERATOR_DELETE)), Bytes(expected));

    // A rule created earlier in the same pack counts first.
    CConfigPack both;
    ASSERT_TRUE(TESSEL_CreateAlarmTrigger(both, 201, 1, 2, 202, 0));
    // The id has to be read now, while the add block is the only one in the pack; after the
    // delete, Only would report a failure.
    const unsigned int id = static_cast<unsigned int>(Only(both, OPERATOR_ADD).indexID);
    ASSERT_TRUE(TESSEL_DelAlarmTrigger(both, id));
    const std::vector<Block> blocks = Blocks(both);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].operation, OPERATOR_DELETE);
    // This rule was not passed to BELFRY_UpdateInfo, so the delete has to take its record from the
    // add block in front of it, byte for byte.
    EXPECT_EQ(blocks[1].records, blocks[0].records);
    // Once deleted in the pack it is gone for later calls.
    EXPECT_FALSE(TESSEL_DelAlarmTrigger(both, id));
}

} // namespace
} // namespace tessel_test
