// The database manager: the first run and its content, single-user look-ups, the write queue
// with its worker and observers, and clearing for an import.
#include "CDatabaseManager.h"
#include "CUserInfoItem.h"
#include "DbTestSupport.h"
#include "Tessel.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

// Records, in order, what each of the manager's observables reports and on which thread.
class CEventLog : public CSyncObserver<CConfigPack*>,
                  public CSyncObserver<int>,
                  public CSyncObserver<void*>
{
public:
    // The logs are locals of the tests while the manager is a member of the fixture, so a log dies
    // first. It has to leave all three observables here, or the manager would go on holding
    // pointers to a dead observer.
    ~CEventLog() override
    {
        CSyncObserver<CConfigPack*>::DetachFromAll();
        CSyncObserver<int>::DetachFromAll();
        CSyncObserver<void*>::DetachFromAll();
    }
    // Turns a pack into one line, with itemId/destination for each block in pack order. A pack
    // with two 524 blocks, the second addressed to 88, gives "pack 524/0 524/88".
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        std::string text = "pack";
        for (const BlockShape& s : Shapes(*pack))
            text += " " + std::to_string(s.itemId) + "/" + std::to_string(s.destination);
        m_events.push_back(text);
        m_threads.push_back(pthread_self());
    }
    // Passes are only counted and stay out of m_events, so the expected event lists do not depend
    // on how often the worker has run.
    void Update(int value, CSyncObservable<int>*) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_passes;
        EXPECT_EQ(value, 0);
    }
    void Update(void* sender, CSyncObservable<void*>*) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The tests pass small integers cast to pointers as senders. They are printed as numbers
        // and never dereferenced: 9 gives "sender 9" and a null sender gives "sender 0".
        m_events.push_back("sender " + std::to_string(reinterpret_cast<tuint_ptr>(sender)));
        m_threads.push_back(pthread_self());
        m_changed.notify_all();
    }
    // Waits (at most a minute, a guard against hanging) until n senders came back.
    bool WaitForSenders(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked before the first wait, so a sender that was reported earlier
        // still counts. After a timeout the result is that of one last check.
        return m_changed.wait_for(lock, std::chrono::minutes(1), [&] {
            size_t senders = 0;
            for (const std::string& e : m_events)
                senders += e.compare(0, 6, "sender") == 0;
            return senders >= n;
        });
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Returns a copy made under the lock, so a test can compare it while the worker may still
        // be adding events.
        return m_events;
    }
    int Passes()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_passes;
    }

    // Guards the fields below. The tests read m_threads without it, but only after Stop, when no
    // callback is running any more.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
    // Entry i is the thread that reported m_events[i], because both lists grow together under one
    // lock.
    std::vector<pthread_t> m_threads;
    int m_passes = 0;
};

class ManagerTest : public DbTest
{
protected:
    // The manager is set up but not started. A test that wants the worker thread calls Start
    // itself; without it, queued packs wait for the final pass of Stop.
    void SetUp() override
    {
        DbTest::SetUp();
        m_Manager.Initial(4609, QString::fromStdString(m_strDbPath));
        m_Manager.SetWorkerPeriod(1);
    }
    CDatabaseManager m_Manager;
};

// Makes a pack with one block of item 524 that holds a single area, zero except for its id. The
// caller owns the pack. Destination 0 marks a block for this node, another value one addressed
// elsewhere.
CConfigPack* AreaPack(tuint32 id, unsigned int destination = 0)
{
    CConfigPack* pack = new CConfigPack;
    auto area = Zeroed<_ncfg_area_info>();
    area.nodeID = id;
    AddBlock(*pack, 524, OPERATOR_ADD, std::list<_ncfg_area_info>{area}, destination);
    return pack;
}

TEST_F(ManagerTest, FirstRunStateFollowsTheSuperAdministrator)
{
    CDatabaseManager absent;
    absent.Initial(4609, QString::fromStdString(m_strDir + "/absent.db3"));
    {
        // Each of the two questions below tries to connect on its own, hence two messages in the
        // log.
        CLogCapture log;
        EXPECT_EQ(absent.GetFirstRunState(), CDatabaseManager::FIRST_RUN_NO_DATABASE);
        EXPECT_FALSE(absent.IsFirstRun());
        EXPECT_EQ(log.Occurrences("建立对节点数据库的连接失败！"), 2);
    }

    // An empty user table counts as a first run, and users of level 1 and 4 do not change that.
    // Only the level 5 user added last ends it.
    EXPECT_EQ(m_Manager.GetFirstRunState(), CDatabaseManager::FIRST_RUN_YES);
    Shell("INSERT INTO T_USER_INFO (USER_ID, NAME, USER_LEVEL) VALUES (1, 'op', 1), (2, 'ad', 4);");
    EXPECT_TRUE(m_Manager.IsFirstRun());
    Shell("INSERT INTO T_USER_INFO (USER_ID, NAME, USER_LEVEL) VALUES (3, 'super', 5);");
    EXPECT_EQ(m_Manager.GetFirstRunState(), CDatabaseManager::FIRST_RUN_NO);

    // A file that is no configuration database is no first run either.
    Shell("DROP TABLE T_USER_INFO;");
    CLogCapture log;
    // The file still opens, but there is no user table to ask. The answer must not become
    // FIRST_RUN_YES, which an empty user table would give.
    EXPECT_EQ(m_Manager.GetFirstRunState(), CDatabaseManager::FIRST_RUN_NO_DATABASE);
}

TEST_F(ManagerTest, FirstRunContentIsWrittenWhole)
{
    const std::string longName(300, 'A');
    ASSERT_TRUE(m_Manager.CreateDefaultInfo(longName.c_str(), "Secret-16chars!!"));
    EXPECT_EQ(m_Manager.GetFirstRunState(), CDatabaseManager::FIRST_RUN_NO);

    const std::vector<std::string> users =
        Rows("SELECT NAME, USER_LEVEL, length(PWD), PWD FROM T_USER_INFO;");
    ASSERT_EQ(users.size(), 1u);
    // The first 68 characters are the name cut to 63 bytes plus the five of "|5|61": level 5 and a
    // stored password text of 61 characters.
    EXPECT_EQ(users[0].substr(0, 68), std::string(63, 'A') + "|5|61");
    // PWD is the last column selected, so it is whatever follows the last separator.
    const std::string stored = users[0].substr(users[0].rfind('|') + 1);
    EXPECT_TRUE(TESSEL_VerifyUserPassword("Secret-16chars!!", stored.c_str()));
    EXPECT_EQ(Shell("SELECT * FROM T_USER_INFO;").find("Secret-16chars"), std::string::npos);

    const std::string ident = One("SELECT IDENTIFICATION FROM T_VERSION_INFO;");
    // A GUID in braces: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(ident.size(), 38u);
    EXPECT_EQ(ident.front(), '{');
    EXPECT_EQ(Count("T_VERSION_INFO"), 1);

    // The local node has the type given to Initial. Its id is the one that the storage and alarm
    // servers below must name as their authentication server.
    const std::string local = One("SELECT NODE_ID FROM T_DISPATCH_SERVERS WHERE NODE_TYPE = 4609;");
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(One("SELECT NODE_NAME FROM T_DISPATCH_SERVERS;"), "");
    EXPECT_EQ(One("SELECT AUTHENTICATION_NODE_ID FROM T_STORAGE_SERVERS;"), local);
    EXPECT_EQ(One("SELECT SERVERS_NAME, NODE_TYPE, AUTHENTICATION_SERVER_ID FROM T_OTHER_SERVERS;"),
              "AlarmServer|11|" + local);
    EXPECT_EQ(One("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T_ALARM_TRIGGER';"), "1");

    const std::string schedule =
        One("SELECT ITEM_ID FROM T_SCHEDULE_NAME WHERE SCH_NAME = '7X24';");
    ASSERT_FALSE(schedule.empty());
    // One section for each day from 0 to 6, running from second 0 to 24 * 3600 = 86400.
    EXPECT_EQ(Rows("SELECT WEEK_DAY, START_TIME, END_TIME FROM T_SCHEDULE_INFO WHERE ITEM_ID = " +
                   schedule + " ORDER BY WEEK_DAY;"),
              (std::vector<std::string>{"0|0|86400", "1|0|86400", "2|0|86400", "3|0|86400",
                                        "4|0|86400", "5|0|86400", "6|0|86400"}));
    // Local node, schedule and alarm server ids are drawn in that order.
    EXPECT_LT(std::stoul(local), std::stoul(schedule));
    // Compared as numbers, because as texts "10" would sort before "9".
    EXPECT_LT(std::stoul(schedule), std::stoul(One("SELECT SERVERS_ID FROM T_OTHER_SERVERS;")));

    EXPECT_EQ(One("PRAGMA integrity_check;"), "ok");
    struct stat st;
    ASSERT_EQ(stat((m_strDir + "/NodeIDValue.dat").c_str(), &st), 0);
    // The mask keeps the nine permission bits: the counter file may be read and written by its
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ManagerTest, FailedFirstRunLeavesNothingBehind)
{
    // No node id can be had: the content must not be half written.
    std::ofstream(m_strDir + "/NodeIDValue.dat") << "damaged";
    CLogCapture log;
    // The temporary stream above is closed at the end of its statement, so the unreadable counter
    // is on disk before the first id is asked for.
    EXPECT_FALSE(m_Manager.CreateDefaultInfo("admin", "pw"));
    for (const char* table : {"T_USER_INFO", "T_VERSION_INFO", "T_DISPATCH_SERVERS",
                              "T_OTHER_SERVERS", "T_SCHEDULE_NAME"})
        EXPECT_EQ(Count(table), 0) << table;
    // With no level 5 user left behind, the set-up still counts as outstanding and can be run
    // again.
    EXPECT_TRUE(m_Manager.IsFirstRun());
}

// A lost or older "NodeIDValue.dat" must not hand out ids the database holds: at start the
// counter moves above the largest stored id; a higher counter stays and a damaged one is left
// alone (and still refuses to hand out ids).
TEST_F(ManagerTest, AtStartTheNodeIdCounterIsAboveEveryStoredId)
{
    // Four tables hold ids, and the largest, 900, is a user's. A counter raised only above the
    // device and channel ids would hand out 521 and later collide with the user.
    Shell("INSERT INTO T_DEVICE_NODE (DEVICE_ID) VALUES (500);"
          "INSERT INTO T_DEVICE_CHLS_INFO (NODE_ID) VALUES (520);"
          "INSERT INTO T_USER_INFO (USER_ID, NAME) VALUES (900, 'u');"
          "INSERT INTO T_SCHEDULE_NAME (ITEM_ID) VALUES (77);");
    const std::string counter = m_strDir + "/NodeIDValue.dat";
    const struct
    {
        const char* name;
        const char* file; // null: no file
        // The next id drawn is the counter plus one: 50 is raised to 900 and gives 901, 5000 stays
        // and gives 5001. 0 means that no id was handed out.
        tuint32 next;
    } cases[] = {
        {"file lost", nullptr, 901},
        {"file from an older export", "50\n", 901},
        {"counter already higher", "5000\n", 5001},
        {"damaged file", "x7", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawing an id at the end of a case moves the counter, so each case starts by removing
        // the file the last one left.
        std::remove(counter.c_str());
        if (c.file)
            std::ofstream(counter) << c.file;
        CLogCapture log;
        CDatabaseManager manager;
        manager.Initial(4609, QString::fromStdString(m_strDbPath));
        manager.Start();
        manager.Stop();
        EXPECT_EQ(TESSEL_GetNodeIDValue(), c.next);
    }
}

TEST_F(ManagerTest, OneUserIsFoundByNameOrId)
{
    // Two users share a name. The look-up by name gives the first of them, 7, while the look-up by
    // id can still reach 8.
    Shell("INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL, MAC, LOCK_AND_UNLOCK_FLAG) "
          "VALUES (7, 'twin', 'h1', 3, '00:11', 1), (8, 'twin', 'h2', 1, '', 0);");
    CUserInfoItem user;
    ASSERT_TRUE(m_Manager.LoadOneUserInfo(QStringLiteral("twin"), user));
    EXPECT_EQ(user.m_dwUserID, 7u);
    EXPECT_EQ(user.m_strMac.toStdString(), "00:11");
    EXPECT_EQ(user.m_byLockFlag, 1);

    CUserInfoItem untouched;
    // A marker value: a failed look-up must leave the caller's item as it was.
    untouched.m_dwUserID = 99;
    EXPECT_FALSE(m_Manager.LoadOneUserInfo(QStringLiteral("nobody"), untouched));
    EXPECT_EQ(untouched.m_dwUserID, 99u);

    QString name;
    unsigned char level = 0;
    ASSERT_TRUE(m_Manager.LoadOneUserInfo(8u, name, level));
    EXPECT_EQ(name.toStdString(), "twin");
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(m_Manager.LoadOneUserInfo(9u, name, level));
}

TEST_F(ManagerTest, QueuedPacksAreWrittenInOrderAndReported)
{
    CEventLog events;
    // The log is an observer of three kinds at once, so each cast names the base it is registered
    // as.
    m_Manager.AddObserver(static_cast<CSyncObserver<CConfigPack*>*>(&events));
    m_Manager.AddObserver(static_cast<CSyncObserver<int>*>(&events));
    m_Manager.AddObserver(static_cast<CSyncObserver<void*>*>(&events));

    // Queued before Start: the final pass of Stop writes them on the calling thread.
    std::unique_ptr<CConfigPack> first(AreaPack(1));
    std::unique_ptr<CConfigPack> addressed(AreaPack(2, 77));
    std::unique_ptr<CConfigPack> mixed(AreaPack(3));
    // This pack has a block for this node with area 3 and one for node 88 with area 0. Only area 3
    // may end up in the table.
    AddBlock(*mixed, 524, OPERATOR_ADD, std::list<_ncfg_area_info>{Zeroed<_ncfg_area_info>()}, 88);
    m_Manager.UpdateCfgData(first.get(), reinterpret_cast<void*>(1));
    m_Manager.UpdateCfgData(addressed.get(), reinterpret_cast<void*>(2));
    m_Manager.UpdateCfgData(mixed.get(), nullptr);
    // A null pack is dropped without an answer: no "sender 4" appears among the events below.
    m_Manager.UpdateCfgData(nullptr, reinterpret_cast<void*>(4));
    first.reset(); // the queue holds its own copies
    m_Manager.Stop();

    // Each pack is reported before its sender, and the packs keep the order of the queue. The pack
    // for node 77 is reported too, although nothing of it is written here.
    EXPECT_EQ(events.Events(),
              (std::vector<std::string>{"pack 524/0", "sender 1", "pack 524/77", "sender 2",
                                        "pack 524/0 524/88", "sender 0"}));
    for (pthread_t thread : events.m_threads)
        EXPECT_TRUE(pthread_equal(thread, pthread_self()));
    // One pass handled the whole queue, not one pass for each pack.
    EXPECT_EQ(events.Passes(), 1);
    // Blocks addressed to other nodes never reach the database.
    EXPECT_EQ(Rows("SELECT Node_ID FROM T_VIEW_AREA_INFO ORDER BY Node_ID;"),
              (std::vector<std::string>{"1", "3"}));

    // The direct road writes addressed blocks too.
    EXPECT_TRUE(m_Manager.UpdateDataToDataBase(addressed.get()));
    // Areas 1 and 3 came through the queue; area 2 is added now.
    EXPECT_EQ(Count("T_VIEW_AREA_INFO"), 3);
}

// A pack the database refused goes on to no observer of written packs (the node tree and the
// stores would then hold what the database does not); its sender hears of the failure.
TEST_F(ManagerTest, APackThatWasNotWrittenReachesOnlyItsSender)
{
    struct CAnswers : CEventLog
    {
        void Update(void* sender, CSyncObservable<void*>* source) override
        {
            // The base call has released the mutex when it returns, so taking it again here does
            // not deadlock. Start is not called in this test, so no other event can slip in
            // between and take the place of m_events.back().
            CEventLog::Update(sender, source);
            std::lock_guard<std::mutex> guard(m_mutex);
            m_events.back() += CDatabaseManager::IsAnswerSuccess() ? " stored" : " failed";
        }
    } events;
    m_Manager.AddObserver(static_cast<CSyncObserver<CConfigPack*>*>(&events));
    m_Manager.AddObserver(static_cast<CSyncObserver<void*>*>(&events));
    std::unique_ptr<CConfigPack> first(AreaPack(1));
    m_Manager.UpdateCfgData(first.get(), reinterpret_cast<void*>(1));
    m_Manager.Stop();
    // Without its table the next area pack cannot be inserted. The first pack went through the
    // same path and serves as the comparison.
    Shell("DROP TABLE T_VIEW_AREA_INFO;");
    CLogCapture log;
    std::unique_ptr<CConfigPack> refused(AreaPack(2));
    m_Manager.UpdateCfgData(refused.get(), reinterpret_cast<void*>(2));
    m_Manager.Stop();
    // No "pack" entry stands before "sender 2 failed": the refused pack went to its sender alone.
    EXPECT_EQ(events.Events(),
              (std::vector<std::string>{"pack 524/0", "sender 1 stored", "sender 2 failed"}));
}

TEST_F(ManagerTest, WorkerWritesQueuedPacksOnItsOwnThread)
{
    CEventLog events;
    m_Manager.AddObserver(static_cast<CSyncObserver<void*>*>(&events));
    ASSERT_TRUE(m_Manager.Start());
    std::unique_ptr<CConfigPack> pack(AreaPack(5));
    m_Manager.UpdateCfgData(pack.get(), reinterpret_cast<void*>(9));
    // The wait must come before Stop. Otherwise the final pass of Stop could write the pack on
    // this thread, and the thread check below would fail.
    ASSERT_TRUE(events.WaitForSenders(1));
    m_Manager.Stop();
    EXPECT_EQ(events.Events(), std::vector<std::string>{"sender 9"});
    EXPECT_FALSE(pthread_equal(events.m_threads[0], pthread_self()));
    EXPECT_EQ(Count("T_VIEW_AREA_INFO"), 1);
    m_Manager.DeleteObserver(static_cast<CSyncObserver<void*>*>(&events));
}

TEST_F(ManagerTest, ClearingKeepsOnlyTheIdentificationAndDropsTheTriggerTable)
{
    // The table named "T_VERSION_INFO old" shows that only the exact name is spared: it begins
    // like the kept table but must be emptied.
    Shell("CREATE TABLE T_ALARM_TRIGGER (INDEX_ID long);"
          "CREATE TABLE \"T_VERSION_INFO old\" (x INTEGER);"
          "INSERT INTO \"T_VERSION_INFO old\" VALUES (1);"
          "INSERT INTO T_ALARM_TRIGGER VALUES (1);"
          "INSERT INTO T_VERSION_INFO VALUES (0, 0, '', '', '{ID}');"
          "INSERT INTO T_DEVICE_NODE (DEVICE_ID) VALUES (1);"
          "INSERT INTO T_USER_INFO (USER_ID) VALUES (1);");
    // The second run finds the trigger table already gone and must succeed without an SQL error.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CLogCapture log;
        EXPECT_TRUE(m_Manager.ClearAllItem());
        EXPECT_EQ(log.Occurrences("SQLite Error"), 0);
        EXPECT_EQ(One("SELECT IDENTIFICATION FROM T_VERSION_INFO;"), "{ID}");
        EXPECT_EQ(Count("\"T_VERSION_INFO old\"") + Count("T_DEVICE_NODE") + Count("T_USER_INFO"),
                  0);
        EXPECT_EQ(One("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T_ALARM_TRIGGER';"), "0");
    }
    EXPECT_EQ(One("PRAGMA integrity_check;"), "ok");

    CDatabaseManager absent;
    absent.Initial(4609, QString::fromStdString(m_strDir + "/absent.db3"));
    CLogCapture log;
    EXPECT_FALSE(absent.ClearAllItem());
}

TEST_F(ManagerTest, ImportReplacesTheDataOrLeavesTheOldDataWhole)
{
    Shell("INSERT INTO T_DEVICE_NODE (DEVICE_ID, DEVICE_NAME) VALUES (1, 'old');");
    // A pack that cannot be written: its trigger has no trigger table.
    std::unique_ptr<CConfigPack> bad(AreaPack(5));
    // The area block before this one could be written. The failing trigger must therefore undo
    // both the clearing and area 5, as the two checks below show.
    AddBlock(*bad, 1539, OPERATOR_ADD,
             std::list<_alarm_trigger_info>{Zeroed<_alarm_trigger_info>()});
    {
        CLogCapture log;
        EXPECT_FALSE(m_Manager.ClearAndImport(bad.get()));
    }
    EXPECT_EQ(One("SELECT DEVICE_NAME FROM T_DEVICE_NODE;"), "old");
    EXPECT_EQ(Count("T_VIEW_AREA_INFO"), 0);

    std::unique_ptr<CConfigPack> good(AreaPack(6));
    EXPECT_TRUE(m_Manager.ClearAndImport(good.get()));
    // The old device is gone although the pack holds no devices: an import replaces everything and
    // does not merge.
    EXPECT_EQ(Count("T_DEVICE_NODE"), 0);
    EXPECT_EQ(One("SELECT Node_ID FROM T_VIEW_AREA_INFO;"), "6");
}

} // namespace
