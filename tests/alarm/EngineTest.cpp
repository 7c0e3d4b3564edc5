// The alarm engine: each rule's state machine driven tick by tick, the schedule gate, the
// rules it holds, and its timer thread.
#include "AlarmTestSupport.h"

#include "Alarm/CAlarmManager.h"

#include <algorithm>
#include <condition_variable>
#include <set>
#include <thread>

namespace alarm_test {
namespace {

using ZORM_DEFINE::ALARM_TRIGGER_PREVIEW;

// Wraps the call in a constructor so that the fixture can place it by member order.
struct AppFirst
{
    AppFirst() { Application(); }
};

class EngineTest : public ::testing::Test
{
protected:
    // The engine is given a pointer to the fixture's factory, so the factory has to outlive it.
    void SetUp() override { ASSERT_TRUE(m_Engine.Initial(&m_Factory)); }
    void TearDown() override
    {
        // The timer thread stops first, so no tick runs while the alarms are being removed. Tests
        // that never started the thread come through here as well.
        m_Engine.StopAlarmProc();
        m_Engine.RemoveAll();
        m_Engine.Quit();
    }

    void Add(const CONFIGPACK_STRUCT::_alarm_trigger_info& rule)
    {
        // The node is a local, so its address is good only during the call.
        CTriggerNode node(rule);
        m_Engine.AddAlarmTrigger(&node);
    }
    void Del(const CONFIGPACK_STRUCT::_alarm_trigger_info& rule)
    {
        CTriggerNode node(rule);
        m_Engine.DelAlarmTrigger(&node);
    }
    // The change waits in the engine until the next tick. The value comes back in the "open" line,
    // which ties an opening to the change that caused it.
    void State(unsigned int node, unsigned char type, bool on, unsigned int value = 0)
    {
        m_Engine.UpdateState(1, value, Index(node, type), on ? 1 : 0);
    }
    // Time moves only by this call, so the tests need no real waiting and their results do not
    // depend on machine speed.
    void Tick() { m_Engine.TimeElapseProc(CAlarmManager::TICK_MS); }

    // Members are built in this order and destroyed in reverse: the application comes before the
    // world, and the engine goes before the factory, journal and stores it uses.
    AppFirst m_App;
    CAlarmWorld m_World;
    CJournal m_Journal;
    CJournalFactory m_Factory{m_Journal};
    CAlarmManager m_Engine;
};

// Script: '+' an on, '-' an off (each numbered by its place among them, the number travels as
// the transport's value), 'T' a tick.
TEST_F(EngineTest, StateMachineOpensOnStartAndClosesAfterTheReleaseDelay)
{
    struct Case
    {
        const char* name;
        const char* script;
        std::vector<std::string> journal;
    };
    // Traced for "+T-T+T": the on (1) opens at the first tick, the second tick takes the off (2)
    // and starts the delay, and the third first closes and then opens with the new on (3). In
    // "+T-+TTT" off and on meet within one tick and cancel out, so nothing is written after the
    // first open.
    const Case cases[] = {
        {"an on opens at the next tick", "+T", {"open k2/101 1"}},
        {"an off closes one tick after the tick that took it", "+T-T", {"open k2/101 1"}},
        {"the release delay runs out at the following tick", "+T-TT",
         {"open k2/101 1", "close k2/101"}},
        {"off and on in one tick: neither closed nor opened again", "+T-+TTT",
         {"open k2/101 1"}},
        {"an on after the off's tick: the delay ends first, then it opens again", "+T-T+T",
         {"open k2/101 1", "close k2/101", "open k2/101 3"}},
        {"a repeated on is ignored", "+T+T+T", {"open k2/101 1"}},
        {"an off without alarm is ignored", "-T-T", {}},
        {"an off during the delay is ignored and the delay runs on", "+T-T-T",
         {"open k2/101 1", "close k2/101"}},
        {"changes before the first tick are taken in arrival order", "+-+-TT",
         {"open k2/101 1", "close k2/101"}},
        {"on and off in one tick: open, then the delay", "+-TT",
         {"open k2/101 1", "close k2/101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Add(Rule(1, kChannel1, ULMO_ALARM_MOTION, ALARM_TRIGGER_PREVIEW, kChannel1));
        // Adding a rule makes its output and calls Action at once, without a tick. Taking that
        // line here leaves only the script's effects for the comparison below.
        EXPECT_EQ(m_Journal.Take(), std::vector<std::string>{"action k2/101"});
        unsigned int value = 0;
        for (const char* step = c.script; *step; ++step) {
            if (*step == 'T')
                Tick();
            else
                State(kChannel1, ULMO_ALARM_MOTION, *step == '+', ++value);
        }
        EXPECT_EQ(m_Journal.Take(), c.journal);
        m_Engine.RemoveAll();
        // A script such as "+T" ends with the output open, so RemoveAll writes a close; left in
        // the journal, it would spoil the next case.
        m_Journal.Take();
    }
}

TEST_F(EngineTest, ScheduleGateDropsStartsOutOfSchedule)
{
    // Channel 104 has no motion schedule, so its motion would pass like that of 101; only its
    // absence from the tree makes the gate drop it.
    m_World.DeleteChannel(kChannel4);
    struct Case
    {
        const char* name;
        unsigned int node;
        unsigned char type;
        bool opens;
    };
    const Case cases[] = {
        {"motion of a channel without a motion schedule", kChannel1, ULMO_ALARM_MOTION, true},
        {"motion inside the channel's schedule", kChannel2, ULMO_ALARM_MOTION, true},
        {"motion outside the channel's schedule", kChannel3, ULMO_ALARM_MOTION, false},
        {"motion of a channel the tree no longer holds", kChannel4, ULMO_ALARM_MOTION, false},
        {"sensor without a schedule", kSensor1, ULMO_ALARM_SENSOR, true},
        {"sensor outside its schedule", kSensor2, ULMO_ALARM_SENSOR, false},
        {"video loss is never gated", kChannel3, ULMO_ALARM_VIDEO_LOSS, true},
        {"video loss of a channel the tree no longer holds", kChannel4, ULMO_ALARM_VIDEO_LOSS,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Target 555 is no node of the tree. The expected "k2/555" thus shows that the output is
        // named after the rule's target, not after the source that raised the alarm.
        Add(Rule(1, c.node, c.type, ALARM_TRIGGER_PREVIEW, 555));
        m_Journal.Take();
        State(c.node, c.type, true, 7);
        Tick();
        const std::vector<std::string> expected =
            c.opens ? std::vector<std::string>{"open k2/555 7"} : std::vector<std::string>();
        EXPECT_EQ(m_Journal.Take(), expected);
        m_Engine.RemoveAll();
        m_Journal.Take();
    }
}

TEST_F(EngineTest, OffPassesTheGateWhileAnOnOutOfScheduleChangesNothing)
{
    // Sensor 112 follows schedule 902, which has to cover today for the first on to get through.
    m_World.SetNeverScheduleToday(true);
    Add(Rule(1, kSensor2, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, kChannel1));
    m_Journal.Take();
    State(kSensor2, ULMO_ALARM_SENSOR, true, 1);
    Tick();
    EXPECT_EQ(m_Journal.Take(), std::vector<std::string>{"open k2/101 1"});

    m_World.SetNeverScheduleToday(false);
    State(kSensor2, ULMO_ALARM_SENSOR, true, 2);
    Tick();
    EXPECT_TRUE(m_Journal.Take().empty());
    // The schedule no longer covers today, yet the off must still count, or an alarm opened in
    // time would stay open. One tick takes the off, the next ends the delay.
    State(kSensor2, ULMO_ALARM_SENSOR, false, 3);
    Tick();
    Tick();
    EXPECT_EQ(m_Journal.Take(), std::vector<std::string>{"close k2/101"});
}

TEST_F(EngineTest, RulesOfOneSourceActEachAndEqualRulesShareOneAlarm)
{
    Add(Rule(1, kSensor1, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, kChannel1));
    Add(Rule(2, kSensor1, ULMO_ALARM_SENSOR, ZORM_DEFINE::ALARM_TRIGGER_RECORD, kChannel2));
    // The same rule under another id.
    Add(Rule(3, kSensor1, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, kChannel1));
    // Three rules, two alarms: rules 1 and 3 differ only in their index, which does not count when
    // rules are compared.
    EXPECT_EQ(m_Engine.GetAlarmCount(), 2u);
    std::vector<std::string> made = m_Journal.Take();
    // Sorted so that the check does not depend on the order in which the engine goes through its
    // alarms.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"action k1/102", "action k2/101"}));

    State(kSensor1, ULMO_ALARM_SENSOR, true, 4);
    // A source without rules changes nothing.
    State(kSensor2, ULMO_ALARM_SENSOR, true, 5);
    Tick();
    std::vector<std::string> opened = m_Journal.Take();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"open k1/102 4", "open k2/101 4"}));

    // One of the two equal rules goes: the alarm stays for the other.
    Del(Rule(1, kSensor1, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, kChannel1));
    EXPECT_EQ(m_Engine.GetAlarmCount(), 2u);
    EXPECT_TRUE(m_Journal.Take().empty());
    // A rule the engine does not hold changes nothing.
    Del(Rule(9, kSensor1, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, kChannel3));
    EXPECT_EQ(m_Engine.GetAlarmCount(), 2u);
    // The last one goes while in alarm: its output closes at once, on this thread.
    Del(Rule(3, kSensor1, ULMO_ALARM_SENSOR, ALARM_TRIGGER_PREVIEW, kChannel1));
    // No tick lies between the removal and the close expected below; removal does not wait for the
    // release delay.
    EXPECT_EQ(m_Engine.GetAlarmCount(), 1u);
    EXPECT_EQ(m_Journal.Take(), std::vector<std::string>{"close k2/101"});
    EXPECT_EQ(m_Factory.outputsLive, 1);

    // Emptying the engine closes what is still open.
    m_Engine.RemoveAll();
    EXPECT_EQ(m_Journal.Take(), std::vector<std::string>{"close k1/102"});
    EXPECT_EQ(m_Factory.outputsLive, 0);
}

TEST_F(EngineTest, RulesWithoutInputOrOutputNeverBecomeAlarms)
{
    // Kinds 4 and 0 have no output in the factory; the next two rules have a valid kind, but alarm
    // types 9 and 0 have no input.
    Add(Rule(1, kChannel1, ULMO_ALARM_MOTION, 4, kChannel1));
    Add(Rule(2, kChannel1, ULMO_ALARM_MOTION, 0, kChannel1));
    Add(Rule(3, kChannel1, 9, ALARM_TRIGGER_PREVIEW, kChannel1));
    Add(Rule(4, kChannel1, 0, ALARM_TRIGGER_PREVIEW, kChannel1));
    EXPECT_EQ(m_Engine.GetAlarmCount(), 0u);
    EXPECT_TRUE(m_Journal.Take().empty()) << "no output made, no Action";
    // Also covers an output made before the input turned out to be missing: it would have to be
    // handed back.
    EXPECT_EQ(m_Factory.outputsLive, 0);
    m_Engine.UpdateState(1, 0, Index(kChannel1, 9), 1);
    Tick();
    EXPECT_TRUE(m_Journal.Take().empty());
}

TEST_F(EngineTest, TimerThreadStartsOnceAndTicksAtOnce)
{
    CAlarmManager notInitialised;
    EXPECT_FALSE(notInitialised.StartupAlarmProc());

    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::thread::id> threads;
    std::vector<unsigned long> pauses;
    // Replaces the engine's pause with one that returns at once, so ticks follow each other
    // without delay. It runs on the timer thread, hence the mutex around the shared records.
    m_Engine.SetSleep([&](unsigned long ms) {
        std::lock_guard<std::mutex> guard(mutex);
        threads.insert(std::this_thread::get_id());
        pauses.push_back(ms);
        changed.notify_all();
    });
    Add(Rule(1, kChannel1, ULMO_ALARM_MOTION, ALARM_TRIGGER_PREVIEW, kChannel1));
    m_Journal.Take();
    // Waits in the queue for the first tick, which runs as the thread starts.
    State(kChannel1, ULMO_ALARM_MOTION, true, 1);
    State(kChannel1, ULMO_ALARM_MOTION, false, 2);
    ASSERT_TRUE(m_Engine.StartupAlarmProc());
    ASSERT_TRUE(m_Engine.StartupAlarmProc());
    {
        // The predicate is checked under the lock, so pauses made before the wait began still
        // count. Two ticks suffice, one to open and take the off and one to close; both are done
        // by the third pause.
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30),
                                     [&] { return pauses.size() >= 3; }));
    }
    // The lock is released by now, since the pause function needs the mutex for the thread to
    // finish. Once stopped, the thread no longer touches the records, so they are read without
    // locking.
    m_Engine.StopAlarmProc();
    // The second start returned true as well, but a single thread id shows that it added no second
    // timer.
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(pauses.front(), 500u);
    EXPECT_EQ(m_Journal.Take(), (std::vector<std::string>{"open k2/101 1", "close k2/101"}));
}

} // namespace
} // namespace alarm_test
