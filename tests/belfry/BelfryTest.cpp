// The trigger store keeps the rules of the blocks it is given, as the database stores them.
#include "Belfry.h"
#include "CConfigPack.h"
#include "DatabaseRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <vector>

namespace
{

using namespace CONFIGPACK_STRUCT;
const unsigned long TRIGGER = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER;

_alarm_trigger_info Rule(tuint64 index, tuint64 node, tuint8 alarm, tuint8 trigger, tuint64 v1)
{
    _alarm_trigger_info r;
    std::memset(&r, 0, sizeof(r));
    r.indexID = index;
    r.aduNodeID = 77;
    r.nodeID = node;
    r.alarmType = alarm;
    r.triggerType = trigger;
    r.triggerInfo1 = v1;
    return r;
}

void Apply(const std::list<_alarm_trigger_info>& rules, OPERATOR_TYPE op)
{
    CConfigPack pack;
    pack.AddListItemInfo(rules, TRIGGER, op, 0);
    BELFRY_UpdateInfo(&pack);
}

std::vector<tuint64> Indexes()
{
    CConfigPack pack;
    BELFRY_GetAllTriggerInfo(pack);
    std::vector<tuint64> out;
    CBlockInfoIterator blocks(pack, static_cast<int>(TRIGGER));
    while (blocks.HasNext()) {
        CExplainBlock block(blocks.GetNext());
        EXPECT_EQ(block.GetItemHead().operatorType, OPERATOR_ADD);
        while (const _alarm_trigger_info* r = block.GetNext<_alarm_trigger_info>())
            out.push_back(static_cast<tuint64>(r->indexID + 0));
    }
    return out;
}

class BelfryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(BELFRY_Initial(4609)); }
    void TearDown() override { BELFRY_Quit(); }
};

TEST_F(BelfryTest, RulesAreKeptAsTheDatabaseKeepsThem)
{
    EXPECT_TRUE(Indexes().empty());
    Apply({Rule(1, 100, 1, 2, 5), Rule(2, 100, 1, 3, 6), Rule(3, 101, 2, 2, 5)}, OPERATOR_ADD);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{1, 2, 3}));

    // A delete names a rule by every stored field; a near miss removes nothing.
    Apply({Rule(2, 100, 1, 3, 7)}, OPERATOR_DELETE);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{1, 2, 3}));
    Apply({Rule(2, 100, 1, 3, 6)}, OPERATOR_DELETE);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{1, 3}));
    // A modify changes nothing, as in the database.
    Apply({Rule(1, 100, 1, 2, 9)}, OPERATOR_MODIFY);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{1, 3}));

    // Ids are kept in 32 bits and reserved bytes are not kept: a rule written with high bits
    // and padding is deleted by its stored form.
    _alarm_trigger_info wide = Rule(0x100000004ULL, 102, 1, 1, 0x200000001ULL);
    wide.reserved1[0] = 0xEE;
    Apply({wide}, OPERATOR_ADD);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{1, 3, 4}));
    Apply({Rule(4, 102, 1, 1, 1)}, OPERATOR_DELETE);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{1, 3}));
}

TEST_F(BelfryTest, OtherBlocksAndWrongRecordsAreIgnored)
{
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_alarm_trigger_info>(1, Rule(1, 1, 1, 1, 1)),
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD, 0);
    pack.AddListItemInfo(std::list<tuint32>(1, 5), TRIGGER, OPERATOR_ADD, 0);
    BELFRY_UpdateInfo(&pack);
    BELFRY_UpdateInfo(nullptr);
    EXPECT_TRUE(Indexes().empty());
}

TEST_F(BelfryTest, ExportRebuildsTheRulesAfterQuit)
{
    Apply({Rule(5, 1, 1, 1, 1), Rule(6, 1, 1, 1, 2)}, OPERATOR_ADD);
    CConfigPack pack;
    BELFRY_GetAllTriggerInfo(pack);
    BELFRY_Quit();
    EXPECT_TRUE(Indexes().empty());
    BELFRY_UpdateInfo(&pack);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{5, 6}));
}

} // namespace
