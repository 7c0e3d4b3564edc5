// The configuration update forwarder: the libraries receive each pack the database manager
// reports in the order node manager, other information, schedules, users, triggers; packs from
// any other source reach none; after it leaves the database manager no write reaches them.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "shell/CCfgUpdateMananger.h"

#include "Almanac.h"
#include "Belfry.h"
#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "ConfigPackItemID.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "Tessel.h"
#include "Warden.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

using namespace CONFIGPACK_STRUCT;

namespace {

// Guards g_calls. Note fills the list and TakeCalls empties it, and both hold this lock while they
// touch it.
std::mutex g_lock;
std::vector<std::string> g_calls;

// Each call is noted together with whether the trigger library already holds the new rule.
void Note(const char* library)
{
    // The trigger library is asked before the lock is taken, so no library call runs under g_lock.
    CConfigPack triggers;
    BELFRY_GetAllTriggerInfo(triggers);
    std::lock_guard<std::mutex> guard(g_lock);
    // An entry reads "users" while the trigger library is still empty and "users +trigger" once it
    // holds a rule. A forwarder that served triggers too early would change the text of the later
    // entries, and the comparison with the plain names would fail.
    g_calls.push_back(std::string(library) + (triggers.GetBlockBufLen() ? " +trigger" : ""));
}

// Hands over the entries and leaves the list empty, so each call returns what was noted since the
// one before.
std::vector<std::string> TakeCalls()
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<std::string> calls;
    calls.swap(g_calls);
    return calls;
}

// Notes added areas and nothing else, so a pack must carry an area for "nodes" to appear.
struct NodeObserver : CUpdateOperator
{
    void AddAreaTree(const CLocalNode*, const CLocalNode*, CConfigPack&) override { Note("nodes"); }
};
struct OtherObserver : CObserver<CConfigPack*>
{
    void Update(CConfigPack*, CObservable<CConfigPack*>*) override { Note("other"); }
};
// Serves both schedules and users, told apart by the name given. The pointer is kept, not the
// text, so the name must outlive the observer; the fixture passes literals.
struct StoreObserver : CUpdateCfgPack_No_Operator
{
    explicit StoreObserver(const char* name) : m_pName(name) {}
    void UpdateCompleted(CCfgObservable_No_Operator*) override { Note(m_pName); }
    const char* m_pName;
};

// Wraps one record as a block of its own. The record's bytes go in as they lie in memory, so
// Record must be a plain struct, cleared beforehand so that its padding and unset fields are zero.
// With one record, len and subLen are the same size.
template <class Record>
void AddBlock(CConfigPack& pack, tuint64 itemID, const Record& record)
{
    NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = itemID;
    head.num = 1;
    head.operatorType = OPERATOR_ADD;
    head.subLen = sizeof(Record);
    head.len = sizeof(Record);
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record));
}

// An area, a schedule, a user and a trigger rule, named after the round.
void FillPack(CConfigPack& pack, int round)
{
    // The round keeps packs apart: round 3 gives "Area 3", schedule 9003, "user3" and trigger 103,
    // so the pack of round 4 repeats none of these and would count as new data.
    TESSEL_CreateArea(pack, 0, ("Area " + std::to_string(round)).c_str());
    _schedule_name schedule;
    std::memset(&schedule, 0, sizeof(schedule));
    schedule.itemID = 9000 + round;
    std::strcpy(schedule.name, "Nights");
    AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_NAME, schedule);
    TESSEL_CreateUser(pack, ("user" + std::to_string(round)).c_str(), "pw", 0, 0, "", "", "", 0);
    _alarm_trigger_info trigger;
    std::memset(&trigger, 0, sizeof(trigger));
    trigger.indexID = 100 + round;
    trigger.nodeID = 7;
    AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER, trigger);
}

class Forwarder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        // The folder comes before the libraries are initialised and goes after they have quit, so
        // it is there for as long as they run.
        m_pApp.reset(new TempAppDir);
        GARNET_Initial(4609);
        SCHE_Initial();
        WARDEN_Initial(4609);
        BELFRY_Initial(4609);
        GARNET_AddNodeUpdateObserver(&m_Nodes);
        GARNET_AddOtherUpdateObserver(&m_Other);
        SCHE_AddObserver(&m_Schedules);
        WARDEN_AddUpdateObserver(&m_Users);
        // The list is global and outlives each fixture. Emptying it here drops what earlier tests
        // or the start-up above noted.
        TakeCalls();
    }
    // Node and other observers are members of the fixture, so they are taken off before it dies.
    // The libraries then quit in the reverse of the order in which SetUp started them.
    void TearDown() override
    {
        GARNET_DelNodeUpdateObserver(&m_Nodes);
        GARNET_DelOtherUpdateObserver(&m_Other);
        BELFRY_Quit();
        WARDEN_Quit();
        SCHE_Quit();
        GARNET_Quit();
        m_pApp.reset();
    }

    std::unique_ptr<TempAppDir> m_pApp;
    NodeObserver m_Nodes;
    OtherObserver m_Other;
    StoreObserver m_Schedules{"schedules"};
    StoreObserver m_Users{"users"};
};

} // namespace

TEST_F(Forwarder, APackReachesTheLibrariesInTheirOrder)
{
    CDatabaseManager* database = CDatabaseManager::GetInstance();
    CCfgUpdateMananger forwarder;
    CConfigPack pack;
    FillPack(pack, 1);
    // The database manager is neither initialised nor started here; its pointer just names the
    // source of the pack.
    forwarder.Update(&pack, database);
    // No observer watches the trigger library. Its place follows from two checks: no entry here
    // carries " +trigger", and the rule is there afterwards.
    EXPECT_EQ((std::vector<std::string>{"nodes", "other", "schedules", "users"}), TakeCalls());
    CConfigPack triggers;
    BELFRY_GetAllTriggerInfo(triggers);
    EXPECT_GT(triggers.GetBlockBufLen(), 0u) << "the trigger library comes last";
}

TEST_F(Forwarder, APackFromAnyOtherSourceReachesNone)
{
    CCfgUpdateMananger forwarder;
    CSyncObservable<CConfigPack*> stranger;
    CConfigPack pack;
    FillPack(pack, 2);
    // The pack is built like that of the first test and the observable has the same type, so the
    // source alone makes the difference.
    forwarder.Update(&pack, &stranger);
    EXPECT_TRUE(TakeCalls().empty());
    CConfigPack triggers;
    BELFRY_GetAllTriggerInfo(triggers);
    EXPECT_EQ(0u, triggers.GetBlockBufLen());
}

TEST_F(Forwarder, OnceUnregisteredNoDatabaseWriteReachesTheLibraries)
{
    // The trigger table comes with an alarm server; this database has none yet. Only packs the
    // database took go on, so this one must be writable whole.
    QProcess::execute(QStringLiteral("sqlite3"),
                      {m_pApp->file(QStringLiteral("SystemDb.db3")),
                       QStringLiteral("CREATE TABLE T_ALARM_TRIGGER(INDEX_ID long NOT NULL, "
                                      "ADU_NODE_ID long NOT NULL, NODE_ID long NOT NULL, ALARM_TYPE "
                                      "BYTE NOT NULL, TRIGGER_TYPE long NOT NULL, TRIGGER_INFO_1 "
                                      "long, TRIGGER_INFO_2 long)")});
    CDatabaseManager* database = CDatabaseManager::GetInstance();
    database->Initial(4609, m_pApp->file(QStringLiteral("SystemDb.db3")));
    database->SetWorkerPeriod(1);
    database->Start();
    // The answer to a queued pack tells when its write is done.
    struct Answers : CSyncObserver<void*>
    {
        // A failing ASSERT leaves the test before the DeleteObserver call below, and the database
        // must not keep a pointer to this local object.
        ~Answers() override { DetachFromAll(); }
        std::atomic<int> count{0};
        void Update(void*, CSyncObservable<void*>*) override { ++count; }
    } answers;
    // The manager is observable in two ways, and the qualified base picks one: void* for the
    // answers, CConfigPack* for the packs handed on.
    database->CSyncObservable<void*>::AddObserver(&answers);
    CCfgUpdateMananger forwarder;
    database->CSyncObservable<CConfigPack*>::AddObserver(&forwarder);

    CConfigPack first;
    FillPack(first, 3);
    database->UpdateCfgData(&first, nullptr);
    ASSERT_TRUE(waitFor([&] { return answers.count == 1; }));
    EXPECT_EQ((std::vector<std::string>{"nodes", "other", "schedules", "users"}), TakeCalls());

    database->CSyncObservable<CConfigPack*>::DeleteObserver(&forwarder);
    CConfigPack second;
    FillPack(second, 4);
    database->UpdateCfgData(&second, nullptr);
    ASSERT_TRUE(waitFor([&] { return answers.count == 2; }));
    // An empty list means something only after the second answer; before it, the pack might just
    // not have been handled yet.
    EXPECT_TRUE(TakeCalls().empty());
    database->CSyncObservable<void*>::DeleteObserver(&answers);
    database->Stop();
}
