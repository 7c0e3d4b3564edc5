// The trigger store keeps the rules of the blocks it is given, as the database stores them, tells
// its observers of every change and hands out the rules of one source.
#include "Belfry.h"
#include "CConfigPack.h"
#include "DatabaseRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace CONFIGPACK_STRUCT;
// Written into each block by Apply and looked for by Indexes, so both sides must use the same id
// or the rules would not be found.
const unsigned long TRIGGER = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER;

// Two calls with the same arguments give equal rules. The tests depend on this, because a delete
// has to repeat every stored field of the rule it removes.
_alarm_trigger_info Rule(tuint64 index, tuint64 node, tuint8 alarm, tuint8 trigger, tuint64 v1,
                         tuint64 v2 = 0)
{
    _alarm_trigger_info r;
    // Zeroed first, so that reserved bytes and fields not set below never hold stack garbage.
    std::memset(&r, 0, sizeof(r));
    r.indexID = index;
    r.aduNodeID = 77;
    r.nodeID = node;
    r.alarmType = alarm;
    r.triggerType = trigger;
    r.triggerInfo1 = v1;
    r.triggerInfo2 = v2;
    return r;
}

// One call is one pack with one block, so observers see it as a single batch.
void Apply(const std::list<_alarm_trigger_info>& rules, OPERATOR_TYPE op)
{
    CConfigPack pack;
    pack.AddListItemInfo(rules, TRIGGER, op, 0);
    BELFRY_UpdateInfo(&pack);
}

// Reads the store back through its export, in block and record order. Each exported block must be
// marked as an add, since that is what lets an export be applied again to rebuild the store.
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

// The store is reached through free functions and outlives a test, so each test starts it and
// quits it; the quit drops the rules, and the next test begins empty.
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
    // Only triggerInfo1 differed, 7 against the stored 6, and that is enough to keep rule 2.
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
    // The low 32 bits of 0x100000004 are 4 and those of 0x200000001 are 1, so this plain rule,
    // with its reserved bytes zero, equals the stored one.
    Apply({Rule(4, 102, 1, 1, 1)}, OPERATOR_DELETE);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{1, 3}));
}

TEST_F(BelfryTest, OtherBlocksAndWrongRecordsAreIgnored)
{
    CConfigPack pack;
    // A proper rule record, but under another item id.
    pack.AddListItemInfo(std::list<_alarm_trigger_info>(1, Rule(1, 1, 1, 1, 1)),
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD, 0);
    // The right item id, but each record is a bare tuint32, much smaller than a rule; reading it
    // as a rule would run past its end.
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
    // The pack must own its copy of the rules, since it is used after the store has dropped them.
    // TearDown quits a second time, so quitting twice has to work.
    BELFRY_Quit();
    EXPECT_TRUE(Indexes().empty());
    BELFRY_UpdateInfo(&pack);
    EXPECT_EQ(Indexes(), (std::vector<tuint64>{5, 6}));
}

// "+id" and "-id" for each rule reported, "done" after each batch.
class Recorder : public CTrigggerUpdate
{
public:
    // The recorder takes no lock around its vectors, so it relies on the store calling an observer
    // from one thread at a time.
    void AddAlarmTrigger(CTriggerNode* rule) override { Note("+", rule); }
    void DelAlarmTrigger(CTriggerNode* rule) override { Note("-", rule); }
    void TriggerUpdateCompleted() override { calls.push_back("done"); }

    std::vector<std::string> calls;
    // Copies taken during the call, so that a rule can be checked later without keeping the
    // pointer it was reported by.
    std::vector<_alarm_trigger_info> seen;
    // Unregistered from inside every reported rule, deletes as well as adds; null leaves the
    // registrations alone.
    CTrigggerUpdate* removeOnAdd = nullptr;

private:
    void Note(const char* sign, CTriggerNode* rule)
    {
        calls.push_back(sign + std::to_string(rule->GetAlarmGroupID()));
        seen.push_back(rule->GetAlarmTriggerInfo());
        if (removeOnAdd)
            BELFRY_DelTriggerUpdateObserver(removeOnAdd);
    }
};

TEST_F(BelfryTest, ObserversHearEveryChangeInPackOrderUntilRemoved)
{
    Apply({Rule(1, 100, 1, 2, 5)}, OPERATOR_ADD);
    Recorder recorder;
    BELFRY_AddTriggerUpdateObserver(&recorder);
    // Registering twice must not double the calls: each rule below is expected once for each
    // stored copy.
    BELFRY_AddTriggerUpdateObserver(&recorder);
    BELFRY_AddTriggerUpdateObserver(nullptr);
    EXPECT_TRUE(recorder.calls.empty()) << "rules held before are not replayed";

    // One pack: two adds, then a delete that drops both copies of an equal rule.
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_alarm_trigger_info>{Rule(2, 100, 1, 3, 0), Rule(2, 100, 1, 3, 0)},
                         TRIGGER, OPERATOR_ADD, 0);
    // Rule 1 was stored before the recorder registered, yet its removal is still reported.
    pack.AddListItemInfo(std::list<_alarm_trigger_info>{Rule(1, 100, 1, 2, 5)}, TRIGGER,
                         OPERATOR_DELETE, 0);
    BELFRY_UpdateInfo(&pack);
    Apply({Rule(2, 100, 1, 3, 0)}, OPERATOR_DELETE);
    // The first pack holds two blocks but ends in one "done", so completion is told per pack. The
    // single delete of rule 2 then reports both stored copies.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"+2", "+2", "-1", "done", "-2", "-2",
                                                          "done"}));

    // Packs that change nothing call nobody.
    recorder.calls.clear();
    Apply({Rule(9, 100, 1, 3, 0)}, OPERATOR_DELETE);
    Apply({Rule(1, 100, 1, 2, 5)}, OPERATOR_MODIFY);
    BELFRY_UpdateInfo(nullptr);
    EXPECT_TRUE(recorder.calls.empty());

    // The rule reported is the stored one: ids in 32 bits.
    Apply({Rule(0x100000003ULL, 0x100000101ULL, 2, 5, 0x100000007ULL, 9)}, OPERATOR_ADD);
    // Only calls was cleared, not seen: two adds, three deletes and the add just made give six.
    ASSERT_EQ(recorder.seen.size(), 6u);
    CTriggerNode node(recorder.seen.back());
    EXPECT_EQ(node.GetAlarmGroupID(), 3u);
    EXPECT_EQ(node.GetNodeID(), 0x101u);
    EXPECT_EQ(node.GetAlarmType(), 2);
    EXPECT_EQ(node.GetTriggerType(), 5);
    EXPECT_EQ(node.GetTriggerNodeID(), 7u);
    EXPECT_EQ(node.GetTriggerPara(), 9u);
    EXPECT_EQ(node.GetAlarmTriggerInfo().triggerInfo1, 7u);

    recorder.calls.clear();
    BELFRY_DelTriggerUpdateObserver(&recorder);
    Apply({Rule(4, 100, 1, 1, 1)}, OPERATOR_ADD);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(BelfryTest, ObserverThatLeavesDuringACallHearsNothingMore)
{
    Recorder first, second;
    first.removeOnAdd = &second;
    BELFRY_AddTriggerUpdateObserver(&first);
    BELFRY_AddTriggerUpdateObserver(&second);
    Apply({Rule(1, 1, 1, 1, 1), Rule(2, 1, 1, 1, 2)}, OPERATOR_ADD);
    // The first observer removes the second while "+1" is being delivered, so the store must check
    // that an observer is still registered before each call, not once per batch.
    EXPECT_EQ(first.calls, (std::vector<std::string>{"+1", "+2", "done"}));
    EXPECT_TRUE(second.calls.empty());

    // Removing itself from inside its own call ends its batch there.
    first.removeOnAdd = &first;
    // Both recorders are unregistered by the end of this call, so the store keeps no pointer to
    // them when they go out of scope.
    Apply({Rule(3, 1, 1, 1, 3), Rule(4, 1, 1, 1, 4)}, OPERATOR_ADD);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"+1", "+2", "done", "+3"}));
}

// Uses the iterator up, then checks that GetNext past the end gives null.
std::vector<unsigned int> Ids(CAlarmTriggerIterator& it)
{
    std::vector<unsigned int> ids;
    while (it.HasNext())
        ids.push_back(it.GetNext()->GetAlarmGroupID());
    EXPECT_EQ(it.GetNext(), nullptr);
    return ids;
}

TEST_F(BelfryTest, IteratorsHandOutOneSourcesRulesInArrivalOrder)
{
    Apply({Rule(1, 100, 2, 3, 0), Rule(2, 100, 2, 2, 501), Rule(3, 100, 1, 2, 501),
           Rule(4, 101, 2, 2, 501), Rule(5, 100, 2, 2, 502), Rule(6, 100, 2, 2, 501, 1),
           Rule(7, 100, 2, 2, 501)},
          OPERATOR_ADD);
    // One source with the results expected from the three ways to build an iterator: all takes
    // node and type, ofKind adds the trigger type, and matching adds target and parameter too.
    struct Case
    {
        const char* name;
        std::vector<unsigned int> all;
        std::vector<unsigned int> matching;
        std::vector<unsigned int> ofKind;
        unsigned int node;
        ULMO_ALARM_TYPE type;
        ZORM_DEFINE::ALARM_TRIGGER_TYPE kind;
        unsigned int target;
        unsigned int para;
    };
    using namespace ZORM_DEFINE;
    // In the first case rule 3 has another alarm type and rule 4 another node, which leaves 1, 2,
    // 5, 6 and 7. Rule 1 has another trigger type, which leaves 2, 5, 6 and 7. Rule 5 has target
    // 502 and rule 6 parameter 1, which leaves 2 and 7.
    const Case cases[] = {
        {"sensor preview of one channel", {1, 2, 5, 6, 7}, {2, 7}, {2, 5, 6, 7}, 100,
         ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, 501, 0},
        {"parameter takes part", {1, 2, 5, 6, 7}, {6}, {2, 5, 6, 7}, 100, ULMO_ALARM_SENSOR,
         ALARM_TRIGGER_PREVIEW, 501, 1},
        {"sound", {1, 2, 5, 6, 7}, {1}, {1}, 100, ULMO_ALARM_SENSOR, ALARM_TRIGGER_AUDIO, 0, 0},
        {"motion of the same node", {3}, {3}, {3}, 100, ULMO_ALARM_MOTION, ALARM_TRIGGER_PREVIEW,
         501, 0},
        {"no rules of that type", {}, {}, {}, 100, ULMO_ALARM_VIDEO_LOSS, ALARM_TRIGGER_PREVIEW,
         501, 0},
        {"unknown node", {}, {}, {}, 999, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, 501, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlarmTriggerIterator all(c.node, c.type);
        EXPECT_EQ(Ids(all), c.all);
        CAlarmTriggerIterator matching(c.node, c.type, c.kind, c.target, c.para);
        EXPECT_EQ(Ids(matching), c.matching);
        CAlarmTriggerIterator ofKind(c.node, c.type, c.kind);
        EXPECT_EQ(Ids(ofKind), c.ofKind);
    }

    // A snapshot: rules removed meanwhile stay readable in it.
    CAlarmTriggerIterator held(100, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, 501, 0);
    Apply({Rule(2, 100, 2, 2, 501), Rule(7, 100, 2, 2, 501)}, OPERATOR_DELETE);
    CTriggerNode* first = held.GetNext();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAlarmGroupID(), 2u);
    // Rules 5 and 6 are still stored but differ in target or parameter, so a new iterator finds
    // nothing.
    CAlarmTriggerIterator after(100, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, 501, 0);
    EXPECT_FALSE(after.HasNext());
}

// Two threads apply packs while iterators read: every observer hears each rule's add before its
// delete, and the store ends empty.
TEST_F(BelfryTest, ConcurrentPacksReachObserversInStoreOrder)
{
    Recorder recorder;
    BELFRY_AddTriggerUpdateObserver(&recorder);
    // The threads use ids 1 to 200 and 1001 to 1200, which never overlap, so neither can delete a
    // rule of the other.
    auto work = [](tuint64 first) {
        for (tuint64 id = first; id < first + 200; ++id) {
            Apply({Rule(id, 100, 1, 2, id)}, OPERATOR_ADD);
            // May hand out rules the other thread is deleting at that moment; the nodes must stay
            // readable, and what is found is not checked.
            CAlarmTriggerIterator it(100, ULMO_ALARM_MOTION);
            while (it.HasNext())
                it.GetNext();
            Apply({Rule(id, 100, 1, 2, id)}, OPERATOR_DELETE);
        }
    };
    std::thread a(work, 1), b(work, 1001);
    a.join();
    b.join();
    // Both threads have ended, so the recorder can be read without a lock from here on.
    BELFRY_DelTriggerUpdateObserver(&recorder);
    EXPECT_TRUE(Indexes().empty());
    std::vector<std::string> adds, dels;
    for (const std::string& call : recorder.calls) {
        if (call[0] == '+') {
            adds.push_back(call.substr(1));
        } else if (call[0] == '-') {
            // Only adds met earlier in the list are in adds at this point, so a delete reported
            // before its add fails here.
            EXPECT_NE(std::find(adds.begin(), adds.end(), call.substr(1)), adds.end()) << call;
        }
    }
    EXPECT_EQ(adds.size(), 400u);
}

} // namespace
