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

// Hands every pack the database has written to the libraries in the program's order, and
// counts the saves that came back.
class CForwarder : public CSyncObserver<CConfigPack*>, public CSyncObserver<void*>
{
public:
    ~CForwarder() override
    {
        CSyncObserver<CConfigPack*>::DetachFromAll();
        CSyncObserver<void*>::DetachFromAll();
    }
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        GARNET_UpdateNodeInfo(pack);
        GARNET_UpdateOtherInfo(pack);
        SCHE_UpdateInfo(pack);
        WARDEN_UpdateNodeInfo(pack);
        BELFRY_UpdateInfo(pack);
    }
    void Update(void*, CSyncObservable<void*>*) override { ++saved; }
    std::atomic<int> saved{0};
};

TEST(AlarmRoadTest, RuleSavedThroughTheDatabaseReachesTheEngine)
{
    Application();
    char pattern[] = "/tmp/alarm_dbXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string db = dir + "/SystemDb.db3";
    ASSERT_EQ(std::system(("cp '" QV_APP_DIR "/SystemDb.db3' '" + db + "'").c_str()), 0);
    ASSERT_TRUE(TESSEL_SetExePath(dir.c_str()));
    GARNET_Initial(4609);
    WARDEN_Initial(4609);
    SCHE_Initial();
    BELFRY_Initial(4609);
    {
        CDatabaseManager first;
        first.Initial(4609, QString::fromStdString(db));
        ASSERT_TRUE(first.CreateDefaultInfo("admin", ""));
    }

    CJournal journal;
    CJournalFactory factory(journal);
    CAlarmManager engine;
    engine.Initial(&factory);
    engine.Ready();
    auto start = [&](std::unique_ptr<CDatabaseManager>& manager, CForwarder& forwarder) {
        manager.reset(new CDatabaseManager);
        manager->Initial(4609, QString::fromStdString(db));
        manager->SetWorkerPeriod(1);
        manager->AddObserver(static_cast<CSyncObserver<CConfigPack*>*>(&forwarder));
        manager->AddObserver(static_cast<CSyncObserver<void*>*>(&forwarder));
        return manager->Start();
    };
    auto save = [&](CDatabaseManager& manager, CForwarder& forwarder, CConfigPack& pack) {
        const int before = forwarder.saved;
        manager.UpdateCfgData(&pack, &forwarder);
        return WaitUntil([&] { return forwarder.saved > before; });
    };

    unsigned int channel = 0;
    {
        CForwarder forwarder;
        std::unique_ptr<CDatabaseManager> manager;
        ASSERT_TRUE(start(manager, forwarder));
        CConfigPack device;
        const unsigned int recorder =
            TESSEL_CreateDev(device, 0, 0x102, "gate", "127.0.0.1", 6036, "admin", "123456", 2, 1,
                             1, 1, ZORM_DEFINE::ULMO_STREAM_SUB, nullptr, 0, 0);
        ASSERT_NE(recorder, 0u);
        ASSERT_TRUE(save(*manager, forwarder, device));
        CDevCHIterator channels(recorder);
        ASSERT_TRUE(channels.HasNext());
        channel = channels.GetNext()->GetNodeID();

        CConfigPack rule;
        ASSERT_TRUE(TESSEL_CreateAlarmTrigger(rule, channel, ULMO_ALARM_MOTION,
                                              ZORM_DEFINE::ALARM_TRIGGER_PREVIEW, channel, 0));
        ASSERT_TRUE(save(*manager, forwarder, rule));
        EXPECT_EQ(engine.GetAlarmCount(), 1u);
        EXPECT_EQ(journal.Take(), std::vector<std::string>{"action k2/" + std::to_string(channel)});

        // The transport's report of the channel's motion opens the rule's output.
        COURIER_SetAlarmState(recorder, 21, channel, ULMO_ALARM_MOTION, 1);
        engine.TimeElapseProc(500);
        EXPECT_EQ(journal.Take(), std::vector<std::string>{"open k2/" + std::to_string(channel) + " 21"});
        manager->Stop();
    }

    // The next start loads the rule into an engine that registered before it.
    engine.UnReady();
    EXPECT_EQ(engine.GetAlarmCount(), 0u);
    journal.Take();
    BELFRY_Quit();
    BELFRY_Initial(4609);
    engine.Ready();
    {
        CForwarder forwarder;
        std::unique_ptr<CDatabaseManager> manager;
        ASSERT_TRUE(start(manager, forwarder));
        EXPECT_EQ(engine.GetAlarmCount(), 1u);

        unsigned int ruleID = 0;
        {
            CAlarmTriggerIterator rules(channel, ULMO_ALARM_MOTION);
            ASSERT_TRUE(rules.HasNext());
            ruleID = rules.GetNext()->GetAlarmGroupID();
        }
        CConfigPack del;
        ASSERT_TRUE(TESSEL_DelAlarmTrigger(del, ruleID));
        ASSERT_TRUE(save(*manager, forwarder, del));
        EXPECT_EQ(engine.GetAlarmCount(), 0u);
        manager->Stop();
    }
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
    std::rewind(answers);
    char answer[64];
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(std::fgets(answer, sizeof(answer), answers), nullptr);
        EXPECT_STREQ(answer, "ok 1\n");
    }
    std::fclose(answers);
    ASSERT_TRUE(WaitUntil([&] { return counter.states >= 4; }));

    engine.TimeElapseProc(500);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"open k2/101 0"});
    list.slot_timeout();
    VistaTreeWidget* table = list.findChild<VistaTreeWidget*>(QStringLiteral("alarmListTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->topLevelItemCount(), 3);
    EXPECT_EQ(table->topLevelItem(0)->text(1), QStringLiteral("gate_CH1Motion Detection"));
    EXPECT_EQ(table->topLevelItem(1)->text(1), QStringLiteral("gate_Sensor2"));
    EXPECT_EQ(table->topLevelItem(2)->text(1), QStringLiteral("gate_CH3Video Loss"));

    COURIER_DelAlarmStateObserver(&counter);
    engine.UnReady();
    engine.Quit();
    PYLON_Stop();
    PYLON_Quit();
    PYLON_SetPeriods(100, 1000, 120000, 5000);
    sim.Stop();
}

} // namespace
} // namespace alarm_test
