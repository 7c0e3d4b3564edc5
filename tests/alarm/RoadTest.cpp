// The alarm roads end to end: a rule saved through the database reaches the engine, and alarms
// a simulated recorder reports reach the engine and the real-time alarm list through the
// device SDK and the transport.
#include "AlarmTestSupport.h"

#include "Alarm/CAlarmManager.h"
#include "Alarm/CInfoRealOutputViewTopWnd.h"

#include "widgets/VistaTreeWidget.h"
#include "WidgetTestSupport.h"

#include "Almanac.h"
#include "CDatabaseManager.h"
#include "shell/CCfgUpdateMananger.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimAlarmScript.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "Garnet.h"
#include "Observer.h"
#include "Pylon.h"
#include "PylonTiming.h"
#include "Tessel.h"
#include "Warden.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <thread>

namespace alarm_test {
namespace {

// Polls the condition on the calling thread every 5 ms for up to 30 seconds. The condition is
// tested before the clock, so one that already holds returns at once and one that comes true
// during the last sleep still counts. It gives false on timeout, so the caller's ASSERT_TRUE ends
// the test and not a hang. No Qt events are processed here.
bool WaitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Counts the saves the database manager reports back.
class CSaveCounter : public CSyncObserver<void*>
{
public:
    // Detaches while the counter is still a complete object; by the time a base destructor ran,
    // this class's Update would already be gone.
    ~CSaveCounter() override { DetachFromAll(); }
    void Update(void*, CSyncObservable<void*>*) override { ++saved; }
    // Atomic because the test thread polls it while a save may be reported from another thread.
    std::atomic<int> saved{0};
};

TEST(AlarmRoadTest, RuleSavedThroughTheDatabaseReachesTheEngine)
{
    Application();
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/alarm_dbXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string db = dir + "/SystemDb.db3";
    // The test writes to a copy, which leaves the database the build made as it is for the other
    // tests.
    ASSERT_EQ(std::system(("cp '" QV_APP_DIR "/SystemDb.db3' '" + db + "'").c_str()), 0);
    ASSERT_TRUE(TESSEL_SetExePath(dir.c_str()));
    GARNET_Initial(4609);
    WARDEN_Initial(4609);
    SCHE_Initial();
    BELFRY_Initial(4609);
    {
        // A separate manager puts the default records into the file. Its scope ends before start()
        // opens the same file through the shared instance.
        CDatabaseManager first;
        first.Initial(4609, QString::fromStdString(db));
        ASSERT_TRUE(first.CreateDefaultInfo("admin", ""));
    }

    CJournal journal;
    CJournalFactory factory(journal);
    CAlarmManager engine;
    engine.Initial(&factory);
    engine.Ready();
    // The database manager hands what it loads and writes to the libraries as the program's
    // configuration update observer does.
    CCfgUpdateMananger forwarder;
    CSaveCounter saves;
    // Used for both runs. The observers are added before Start, so what the manager loads on
    // starting reaches the forwarder too. The casts name the observer kind each object is
    // registered as, and stop() has to use the same ones to take those registrations back.
    auto start = [&] {
        CDatabaseManager* manager = CDatabaseManager::GetInstance();
        manager->Initial(4609, QString::fromStdString(db));
        manager->SetWorkerPeriod(1);
        manager->AddObserver(static_cast<CSyncObserver<CConfigPack*>*>(&forwarder));
        manager->AddObserver(static_cast<CSyncObserver<void*>*>(&saves));
        return manager->Start();
    };
    // The count is read before the update is handed over. With 0 saves before, the wait ends at 1
    // even if the worker reports before the waiting begins.
    auto save = [&](CConfigPack& pack) {
        const int before = saves.saved;
        CDatabaseManager::GetInstance()->UpdateCfgData(&pack, &saves);
        return WaitUntil([&] { return saves.saved > before; });
    };
    // The worker is stopped before its observers are taken away, and the shared instance is
    // released last. The next start() then fetches the instance anew and has to register the
    // observers again.
    auto stop = [&] {
        CDatabaseManager* manager = CDatabaseManager::GetInstance();
        manager->Stop();
        manager->DeleteObserver(static_cast<CSyncObserver<CConfigPack*>*>(&forwarder));
        manager->DeleteObserver(static_cast<CSyncObserver<void*>*>(&saves));
        CDatabaseManager::ReleaseInstance();
    };

    unsigned int channel = 0;
    {
        ASSERT_TRUE(start());
        CConfigPack device;
        const unsigned int recorder =
            TESSEL_CreateDev(device, 0, 0x102, "gate", "127.0.0.1", 6036, "admin", "123456", 2, 1,
                             1, 1, ZORM_DEFINE::ULMO_STREAM_SUB, nullptr, 0, 0);
        ASSERT_NE(recorder, 0u);
        ASSERT_TRUE(save(device));
        CDevCHIterator channels(recorder);
        ASSERT_TRUE(channels.HasNext());
        channel = channels.GetNext()->GetNodeID();

        CConfigPack rule;
        ASSERT_TRUE(TESSEL_CreateAlarmTrigger(rule, channel, ULMO_ALARM_MOTION,
                                              ZORM_DEFINE::ALARM_TRIGGER_PREVIEW, channel, 0));
        ASSERT_TRUE(save(rule));
        EXPECT_EQ(engine.GetAlarmCount(), 1u);
        // Adding the rule makes the factory create its output: kind 2 is the preview, aimed at the
        // channel itself. Take also empties the journal, so the next check sees new entries only.
        EXPECT_EQ(journal.Take(), std::vector<std::string>{"action k2/" + std::to_string(channel)});

        // The transport's report of the channel's motion opens the rule's output.
        COURIER_SetAlarmState(recorder, 21, channel, ULMO_ALARM_MOTION, 1);
        // The test drives the engine's timed pass itself, so the journal is read only after the
        // engine has dealt with the report.
        engine.TimeElapseProc(500);
        // The 21 given to COURIER_SetAlarmState comes back as the value the output was opened
        // with.
        EXPECT_EQ(journal.Take(),
                  std::vector<std::string>{"open k2/" + std::to_string(channel) + " 21"});
        stop();
    }

    // The next start loads the rule into an engine that registered before it.
    engine.UnReady();
    EXPECT_EQ(engine.GetAlarmCount(), 0u);
    journal.Take();
    // The trigger store is started afresh while the engine is detached. The rule counted after the
    // next start can therefore only have come from the database file.
    BELFRY_Quit();
    BELFRY_Initial(4609);
    engine.Ready();
    {
        ASSERT_TRUE(start());
        EXPECT_EQ(engine.GetAlarmCount(), 1u);

        unsigned int ruleID = 0;
        {
            // Only the rule's id leaves this block; the iterator is gone before the save below
            // deletes the rule it pointed to.
            CAlarmTriggerIterator rules(channel, ULMO_ALARM_MOTION);
            ASSERT_TRUE(rules.HasNext());
            ruleID = rules.GetNext()->GetAlarmGroupID();
        }
        CConfigPack del;
        ASSERT_TRUE(TESSEL_DelAlarmTrigger(del, ruleID));
        ASSERT_TRUE(save(del));
        EXPECT_EQ(engine.GetAlarmCount(), 0u);
        stop();
    }
    // The engine leaves before the libraries it listens to, and those end in the reverse order of
    // their start.
    engine.UnReady();
    engine.Quit();
    BELFRY_Quit();
    SCHE_Quit();
    WARDEN_Quit();
    GARNET_Quit();
    std::system(("rm -rf '" + dir + "'").c_str());
}

// Counts the alarm states the transport reports; registered after the engine and the list, so
// that they have theirs when it counts.
class CStateCounter : public CAlarmStateObserver
{
public:
    // Counts reports and not alarms, so an end counts just as a start does.
    void UpdateState(signed char, unsigned int, ALARM_INDEX, signed char) override { ++states; }
    std::atomic<int> states{0};
};

TEST(AlarmRoadTest, RecorderAlarmsReachTheEngineAndTheList)
{
    Application();
    devsim::CSimDeviceConfig config;
    config.channels = 4;
    config.sensors = 2;
    devsim::CSimDevice sim(config);
    ASSERT_TRUE(sim.Start(0));
    // The world is given the port the simulator has after Start, so the simulator must be running
    // first.
    CAlarmWorld world(sim.GetPort());
    LogIn(kSuper);

    PYLON_SetPeriods(10, 20, 0, 0);
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    ASSERT_TRUE(PYLON_Start());
    ASSERT_TRUE(WaitUntil([] { return COURIER_GetConnectState(kRecorder) != 0; }));

    CJournal journal;
    CJournalFactory factory(journal);
    CAlarmManager engine;
    engine.Initial(&factory);
    engine.Ready();
    CInfoRealOutputViewTopWnd list;
    CStateCounter counter;
    COURIER_AddAlarmStateObserver(&counter);
    {
        CTriggerNode rule(Rule(1, kChannel1, ULMO_ALARM_MOTION, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW,
                               kChannel1));
        engine.AddAlarmTrigger(&rule);
    }
    // Drops the entry made when the rule was added, so that the check below sees only what the
    // alarms cause.
    journal.Take();

    // Motion of channel index 0, sensor index 1, video loss of channel index 2, and an end, as
    // the simulator program takes them on its standard input.
    std::FILE* answers = std::tmpfile();
    ASSERT_NE(answers, nullptr);
    {
        devsim::CSimAlarmScript script({&sim}, answers, nullptr);
        for (const char* line : {"alarm 1 motion 0 on", "alarm 1 sensor 1 on", "alarm 1 vloss 2 on",
                                 "alarm all vloss 2 off"})
            script.Execute(line);
    }
    // A stream that was written to must be repositioned before it is read; this also takes fgets
    // back to the first answer.
    std::rewind(answers);
    char answer[64];
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(std::fgets(answer, sizeof(answer), answers), nullptr);
        EXPECT_STREQ(answer, "ok 1\n");
    }
    std::fclose(answers);
    // Four reports are due, three starts and one end. They arrive over the network, so the engine
    // and the list are looked at only once all are in.
    ASSERT_TRUE(WaitUntil([&] { return counter.states >= 4; }));

    engine.TimeElapseProc(500);
    // Only the motion alarm of the first channel has a rule, so the sensor and the video loss open
    // nothing.
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"open k2/101 0"});
    list.slot_timeout();
    VistaTreeWidget* table = list.findChild<VistaTreeWidget*>(QStringLiteral("alarmListTable"));
    ASSERT_NE(table, nullptr);
    // Four reports give three rows, because the end of the video loss adds none. The script counts
    // from 0 and the names from 1: sensor 1 shows as Sensor2 and channel 2 as CH3.
    ASSERT_EQ(table->topLevelItemCount(), 3);
    EXPECT_EQ(table->topLevelItem(0)->text(1), QStringLiteral("gate_CH1 Motion Detection"));
    EXPECT_EQ(table->topLevelItem(1)->text(1), QStringLiteral("gate_Sensor2"));
    EXPECT_EQ(table->topLevelItem(2)->text(1), QStringLiteral("gate_CH3 Video Loss"));

    COURIER_DelAlarmStateObserver(&counter);
    engine.UnReady();
    engine.Quit();
    PYLON_Stop();
    PYLON_Quit();
    // The periods are set for the whole process, so the short ones chosen above must not outlast
    // this test.
    PYLON_SetPeriods(100, 1000, 120000, 5000);
    sim.Stop();
}

} // namespace
} // namespace alarm_test
