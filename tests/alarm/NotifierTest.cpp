// The alarm-linkage notifier: queue order, one notice per paced pass, observers coming and
// going, and its thread's start and stop.
#include "AlarmTestSupport.h"

#include "Alarm/CAppNetTriggerCtrl.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

namespace alarm_test {
namespace {

_net_alarm_state_info Info(unsigned int value, signed char state)
{
    _net_alarm_state_info info;
    info.dwValue = value;
    info.dwNodeID = kSensor1;
    info.byAlarmType = ULMO_ALARM_SENSOR;
    info.byState = state;
    return info;
}

// Deliveries and pauses of the notify thread in one list.
class CPaceLog : public CAlarmTriggerObserver
{
public:
    void Update(_net_alarm_state_info info, unsigned int kind, unsigned int nodeId, unsigned int,
                signed char open) override
    {
        Add("notice " + std::to_string(info.dwValue) + " " + std::to_string(kind) + " " +
            std::to_string(nodeId) + " " + std::to_string(open));
    }
    void Pause(unsigned long ms)
    {
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            m_Threads.insert(std::this_thread::get_id());
        }
        Add("pause " + std::to_string(ms));
    }
    bool WaitFor(size_t entries)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::seconds(30),
                                  [&] { return m_Entries.size() >= entries; });
    }
    std::vector<std::string> Entries(size_t first)
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return std::vector<std::string>(m_Entries.begin(),
                                        m_Entries.begin() + std::min(first, m_Entries.size()));
    }
    size_t Threads()
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return m_Threads.size();
    }

private:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Entries.push_back(entry);
        m_Changed.notify_all();
    }
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Entries;
    std::set<std::thread::id> m_Threads;
};

TEST(NotifierTest, NoticesReachObserversInQueueOrderOnePerPacedPass)
{
    CAppNetTriggerCtrl notifier;
    CPaceLog log;
    notifier.SetSleep([&](unsigned long ms) { log.Pause(ms); });
    notifier.AddObserver(&log);
    notifier.AddObserver(&log);
    // Queued while stopped: they wait for the start.
    notifier.SetAlarmTrigger(Info(1, 1), 2, kChannel1, 0, 1);
    notifier.SetAlarmTrigger(Info(2, 1), 1, kChannel2, 0, 1);
    notifier.SetAlarmTrigger(Info(3, 0), 2, kChannel1, 0, 0);
    notifier.Stop();
    EXPECT_EQ(notifier.GetQueueSize(), 3u);

    ASSERT_TRUE(notifier.Start());
    ASSERT_TRUE(notifier.Start());
    ASSERT_TRUE(log.WaitFor(7));
    notifier.Stop();
    EXPECT_EQ(log.Entries(7), (std::vector<std::string>{"notice 1 2 101 1", "pause 50",
                                                        "notice 2 1 102 1", "pause 50",
                                                        "notice 3 2 101 0", "pause 50",
                                                        "pause 50"}));
    EXPECT_EQ(log.Threads(), 1u) << "a second Start starts no second thread";
    EXPECT_EQ(notifier.GetQueueSize(), 0u);
}

TEST(NotifierTest, NoticeWithoutObserverIsDroppedAtItsTurn)
{
    CAppNetTriggerCtrl notifier;
    CNoticeLog log;
    EXPECT_FALSE(notifier.DeliverOne());
    notifier.SetAlarmTrigger(Info(1, 1), 2, kChannel1, 0, 1);
    EXPECT_TRUE(notifier.DeliverOne());
    EXPECT_EQ(notifier.GetQueueSize(), 0u);
    notifier.AddObserver(&log);
    EXPECT_FALSE(notifier.DeliverOne());
    EXPECT_EQ(log.Count(), 0u);

    // Removed observers hear nothing; removing an unknown one changes nothing.
    CNoticeLog other;
    notifier.DeleteObserver(&other);
    notifier.AddObserver(&other);
    notifier.DeleteObserver(&log);
    notifier.SetAlarmTrigger(Info(2, 1), 5, kChannel2, 0, 1);
    EXPECT_TRUE(notifier.DeliverOne());
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(other.Take(), std::vector<std::string>{"5 102 1 1"});
    notifier.DeleteObserver(&other);
}

// An observer leaving while a notice is being delivered to it: DeleteObserver returns only
// after that call has ended, and nothing reaches it afterwards.
class CSlowObserver : public CAlarmTriggerObserver
{
public:
    void Update(_net_alarm_state_info, unsigned int, unsigned int, unsigned int,
                signed char) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++calls;
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        inside = false;
        returnedWhileInside = returnedWhileInside || deleteReturned;
    }
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    bool inside = false;
    bool release = false;
    bool deleteReturned = false;
    bool returnedWhileInside = false;
};

TEST(NotifierTest, DeleteObserverWaitsForTheDeliveryUnderWay)
{
    CAppNetTriggerCtrl notifier;
    CSlowObserver slow;
    // Hears every notice: once it has the second one, the pass that would wrongly have reached
    // the slow observer with it is under way.
    CPaceLog witness;
    notifier.AddObserver(&slow);
    notifier.AddObserver(&witness);
    notifier.SetSleep([](unsigned long) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    notifier.SetAlarmTrigger(Info(1, 1), 2, kChannel1, 0, 1);
    ASSERT_TRUE(notifier.Start());
    {
        std::unique_lock<std::mutex> lock(slow.mutex);
        ASSERT_TRUE(slow.changed.wait_for(lock, std::chrono::seconds(30), [&] { return slow.inside; }));
    }
    std::thread leaving([&] {
        notifier.DeleteObserver(&slow);
        std::lock_guard<std::mutex> guard(slow.mutex);
        slow.deleteReturned = true;
    });
    // Give the other thread the chance to reach the wait; the check holds either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard<std::mutex> guard(slow.mutex);
        slow.release = true;
        slow.changed.notify_all();
    }
    leaving.join();
    notifier.SetAlarmTrigger(Info(2, 1), 2, kChannel1, 0, 1);
    ASSERT_TRUE(witness.WaitFor(2));
    // Ends the pass under way before the count is read.
    notifier.Stop();
    std::lock_guard<std::mutex> guard(slow.mutex);
    EXPECT_FALSE(slow.returnedWhileInside);
    EXPECT_EQ(slow.calls, 1);
}

TEST(NotifierTest, StopWithoutStartDoesNothing)
{
    CAppNetTriggerCtrl notifier;
    notifier.Stop();
    notifier.SetAlarmTrigger(Info(1, 1), 2, kChannel1, 0, 1);
    notifier.Stop();
    EXPECT_EQ(notifier.GetQueueSize(), 1u);
}

} // namespace
} // namespace alarm_test
