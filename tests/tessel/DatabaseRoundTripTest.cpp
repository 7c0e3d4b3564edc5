// Packs filled by the library go through the real database manager: written to a copy of the
// built SystemDb.db3 (read back with the sqlite3 shell), handed on to the node manager and the
// user, schedule and trigger stores as the program does it, and loaded again at the next start.
#include "Almanac.h"
#include "Belfry.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CUpdateOperator.h"
#include "Garnet.h"
#include "Observer.h"
#include "Tessel.h"
#include "Warden.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Hands every pack the database reports to the libraries, in the program's order, and
// counts the senders that came back.
class CForwarder : public CSyncObserver<CConfigPack*>, public CSyncObserver<void*>
{
public:
    // Both bases have a DetachFromAll of their own, so each call is qualified; the bare name would
    // be ambiguous here.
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
    void Update(void*, CSyncObservable<void*>*) override
    {
        // The count changes under the same lock the waiter tests it with, so a notification cannot
        // slip in between the test and the sleep of WaitForSenders.
        std::lock_guard<std::mutex> guard(m_Lock);
        ++m_Senders;
        m_Changed.notify_all();
    }
    // n is a running total since this object was made, not a number still to come. With m_Senders
    // already at 2, a wait for 2 returns true at once; if the total is not reached within a minute
    // the result is false.
    bool WaitForSenders(int n)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_Senders >= n; });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    int m_Senders = 0;
};

// SetUp starts the libraries but not the database: each test first fills the file with
// CreateDefaultInfo and then calls StartDatabase itself.
class DatabaseRoundTripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tessel_dbXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        m_DbPath = m_Dir + "/SystemDb.db3";
        // Tests work on this copy, so the built file keeps its content. The single quotes keep a
        // path with spaces in one piece for the shell, and a nonzero status of cp ends SetUp.
        ASSERT_EQ(std::system(("cp '" QV_APP_DIR "/SystemDb.db3' '" + m_DbPath + "'").c_str()), 0);
        ASSERT_TRUE(TESSEL_SetExePath(m_Dir.c_str()));
        StartLibraries();
    }
    void TearDown() override
    {
        // The database goes first because its forwarder calls into the libraries that quit next.
        StopDatabase();
        QuitLibraries();
        std::system(("rm -rf '" + m_Dir + "'").c_str());
    }

    // GARNET is started first here and quit last in QuitLibraries, so it is up for the whole life
    // of the other three. Keep that nesting when a library is added.
    void StartLibraries()
    {
        GARNET_Initial(4609);
        WARDEN_Initial(4609);
        SCHE_Initial();
        BELFRY_Initial(4609);
    }
    void QuitLibraries()
    {
        SCHE_Quit();
        WARDEN_Quit();
        BELFRY_Quit();
        GARNET_Quit();
    }
    // Also used for the second start within a test, so it builds both objects anew. The observers
    // are added before Start, because the tests look in the stores right after this returns and
    // need the packs loaded by Start to have reached the forwarder.
    void StartDatabase()
    {
        m_Forwarder.reset(new CForwarder);
        m_Db.reset(new CDatabaseManager);
        m_Db->Initial(4609, QString::fromStdString(m_DbPath));
        m_Db->SetWorkerPeriod(1);
        // CForwarder converts to either observer base, so the casts choose which of the two
        // subscriptions is made.
        m_Db->AddObserver(static_cast<CSyncObserver<CConfigPack*>*>(m_Forwarder.get()));
        m_Db->AddObserver(static_cast<CSyncObserver<void*>*>(m_Forwarder.get()));
        ASSERT_TRUE(m_Db->Start());
        // The new forwarder counts from 0, so the total to wait for starts over with it.
        m_Saved = 0;
    }
    // May be called twice: a test stops the database for its restart and TearDown stops it again.
    // A null m_Db makes an extra call do nothing.
    void StopDatabase()
    {
        if (!m_Db)
            return;
        // Stop comes while the forwarder is still alive and attached, so a report made during the
        // stop has a receiver. The manager is then destroyed before the forwarder whose address it
        // was given.
        m_Db->Stop();
        m_Db->DeleteObserver(static_cast<CSyncObserver<CConfigPack*>*>(m_Forwarder.get()));
        m_Db->DeleteObserver(static_cast<CSyncObserver<void*>*>(m_Forwarder.get()));
        m_Db.reset();
        m_Forwarder.reset();
    }
    // Saves a pack as a page does and waits until the stores have it.
    void Save(CConfigPack& pack)
    {
        ASSERT_NE(pack.GetBlockBufLen(), 0u);
        m_Db->UpdateCfgData(&pack, this);
        // The first save waits for a total of 1, the second for 2, and so on, so an answer that
        // arrives before the wait begins still counts.
        ASSERT_TRUE(m_Forwarder->WaitForSenders(++m_Saved));
    }

    // Gives one string per line the shell prints, with columns joined by '|', the shell's default
    // separator. The query goes through a file because it holds single quotes itself, as in
    // NAME='guard', which would end a quoted shell argument. 2>&1 turns an SQL error into a row,
    // so it shows up in the failed comparison.
    std::vector<std::string> Rows(const std::string& sql) const
    {
        const std::string script = m_Dir + "/query.sql";
        // The temporary stream is closed at the end of this statement, so the script is fully
        // written before the shell reads it.
        std::ofstream(script) << sql << "\n";
        const std::string command =
            std::string(QV_SQLITE3_SHELL) + " -batch '" + m_DbPath + "' < '" + script + "' 2>&1";
        std::vector<std::string> rows;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[4096];
            while (fgets(line, sizeof(line), pipe)) {
                std::string text(line);
                if (!text.empty() && text.back() == '\n')
                    text.pop_back();
                rows.push_back(text);
            }
            pclose(pipe);
        }
        return rows;
    }
    std::string One(const std::string& sql) const
    {
        const std::vector<std::string> rows = Rows(sql);
        return rows.empty() ? std::string("<none>") : rows.front();
    }

    static std::string NodeName(unsigned int id)
    {
        COneNodeIterator it(id);
        char name[128] = {0};
        if (!it.GetNode())
            return "<none>";
        it.GetNode()->GetNodeName(name, sizeof(name));
        return name;
    }
    // 0 stands for a node the tree does not hold. A channel outside all areas does not give 0 but
    // its device, as the first test checks.
    static unsigned int AreaParent(unsigned int id)
    {
        COneNodeIterator it(id);
        return it.GetNode() ? it.GetNode()->GetAreaParentNodeID() : 0;
    }
    static unsigned int UserID(const char* name)
    {
        CUserIterator it(name);
        return it.HasUser() ? it.GetNext()->GetID() : 0;
    }

    std::string m_Dir;
    std::string m_DbPath;
    // Declared before m_Db so that it is destroyed after it: members go in reverse order, and the
    // manager holds a pointer to the forwarder.
    std::unique_ptr<CForwarder> m_Forwarder;
    std::unique_ptr<CDatabaseManager> m_Db;
    int m_Saved = 0;
};

TEST_F(DatabaseRoundTripTest, PacksAreStoredAppliedAndLoadedAgain)
{
    {
        // This manager lives only in this block, so it is gone before StartDatabase opens the same
        // file with another one.
        CDatabaseManager first;
        first.Initial(4609, QString::fromStdString(m_DbPath));
        ASSERT_TRUE(first.IsFirstRun());
        ASSERT_TRUE(first.CreateDefaultInfo("admin", ""));
    }
    StartDatabase();

    // The first-run content reached the stores.
    const unsigned int adminID = UserID("admin");
    ASSERT_NE(adminID, 0u);
    {
        CUserIterator it(adminID);
        const CUserNode* admin = it.GetNext();
        EXPECT_TRUE(admin->IsSuperAdmin());
        EXPECT_TRUE(admin->IsPasswordEmpty());
    }
    EXPECT_TRUE(WARDEN_VerifyPassword(adminID, ""));
    {
        CSchItemIterator schedules;
        ASSERT_TRUE(schedules.GetNext());
        char name[255] = {0};
        schedules.GetItemName(name, 255);
        EXPECT_STREQ(name, "7X24");
        std::list<CONFIGPACK_STRUCT::_schedule_time_section> sections;
        schedules.GetSchTimeSection(sections);
        EXPECT_EQ(sections.size(), 7u);
        EXPECT_FALSE(schedules.HasNext());
    }

    // An area and an operator with default rights.
    CConfigPack first;
    const unsigned int north = TESSEL_CreateArea(first, 0, "north");
    ASSERT_TRUE(TESSEL_CreateUser(first, "guard", "guard pw", 0, 0, "", "", "night shift", 1));
    Save(first);
    EXPECT_EQ(NodeName(north), "north");
    const unsigned int guardID = UserID("guard");
    ASSERT_NE(guardID, 0u);
    EXPECT_EQ(One("SELECT Node_Name FROM T_VIEW_AREA_INFO WHERE Node_ID=" + std::to_string(north) + ";"),
              "north");
    EXPECT_EQ(One("SELECT USER_LEVEL, DESCRIPTION FROM T_USER_INFO WHERE NAME='guard';"),
              "2|night shift");
    // The stored password is a derived text, not the input: its prefix and length are checked
    // here, and the next query makes sure the plain password appears in no row.
    EXPECT_EQ(One("SELECT substr(PWD, 1, 5), length(PWD) FROM T_USER_INFO WHERE NAME='guard';"),
              "$pb2$|61");
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_USER_INFO WHERE PWD LIKE '%guard pw%';"), "0");

    // A recorder in the area (the super administrator gets no right records), a sub-area.
    CConfigPack second;
    const unsigned int recorder =
        TESSEL_CreateDev(second, north, 0x102, "gate", "127.0.0.1", 6036, "admin", "123456", 2,
                         2, 1, 1, ZORM_DEFINE::ULMO_STREAM_SUB, nullptr, adminID, 1);
    ASSERT_NE(recorder, 0u);
    const unsigned int yard = TESSEL_CreateArea(second, north, "yard");
    ASSERT_NE(yard, 0u);
    Save(second);
    std::vector<unsigned int> channels;
    {
        CDevCHIterator it(recorder);
        while (it.HasNext()) {
            CLocalNode* channel = it.GetNext();
            channels.push_back(channel->GetNodeID());
            // The stream list it starts with, so that live video can pick a stream.
            EXPECT_EQ(channel->GetChStreamCount(), 2);
        }
    }
    ASSERT_EQ(channels.size(), 2u);
    // One row per channel, not per stream: two channels with two streams each give 2, not 4.
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_CHL_STREAM_INFO;"), "2");
    EXPECT_EQ(AreaParent(channels[0]), north);
    EXPECT_EQ(AreaParent(yard), north);
    EXPECT_EQ(One("SELECT DEVICE_NAME, DEVICE_PORT, USER_PWD, DEVICE_CHANNELS FROM T_DEVICE_NODE;"),
              "gate|6036|123456|2");
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_DEVICE_CHLS_INFO WHERE NODE_PARENT_ID=" +
                  std::to_string(recorder) + ";"),
              "2");
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_DEVICE_SENSOR_INFO;"), "1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_USER_RIGHT_INFO WHERE USER_ID=" + std::to_string(adminID) + ";"),
              "0");

    // Changes built from the current records.
    CConfigPack third;
    ASSERT_TRUE(TESSEL_ModifyDevName(third, recorder, "main gate"));
    ASSERT_TRUE(TESSEL_ChangeAreaOfChannel(third, channels[1], yard));
    ASSERT_TRUE(TESSEL_ChangeAreaOfChannel(third, channels[0], 0));
    ASSERT_TRUE(TESSEL_DefaultUserRight(third, guardID));
    // Lock and password change alter the same user record in one pack. The checks after the save
    // need both to hold and the description to survive, so neither change may undo the other.
    ASSERT_TRUE(TESSEL_LockUser(third, guardID, 1));
    ASSERT_TRUE(TESSEL_ModifyUserPwd(third, guardID, "changed"));
    Save(third);
    EXPECT_EQ(NodeName(recorder), "main gate");
    EXPECT_EQ(AreaParent(channels[1]), yard);
    EXPECT_EQ(AreaParent(channels[0]), recorder); // in no area: its device
    EXPECT_EQ(One("SELECT DEVICE_NAME, USER_NAME, DEVICE_IP FROM T_DEVICE_NODE;"),
              "main gate|admin|127.0.0.1");
    // A single row comes back for two channels: leaving all areas removes the link row instead of
    // storing parent 0.
    EXPECT_EQ(Rows("SELECT DISPTCH_PARENT_ID FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID IN (" +
                   std::to_string(channels[0]) + "," + std::to_string(channels[1]) + ");"),
              std::vector<std::string>{std::to_string(yard)});
    {
        CUserIterator it(guardID);
        const CUserNode* guard = it.GetNext();
        EXPECT_TRUE(guard->IsLock());
        // The operator's default masks are 0x1F on a channel and 0xC0 on a device, as NodePackTest
        // has them. 0x1F contains 0x2 but not 0x20, and 0xC0 contains 0x40.
        EXPECT_TRUE(guard->CheckNodeRight(channels[0], 0x2));
        EXPECT_FALSE(guard->CheckNodeRight(channels[0], 0x20));
        EXPECT_TRUE(guard->CheckNodeRight(recorder, 0x40));
        char text[128] = {0};
        guard->GetDescription(text, sizeof(text));
        EXPECT_STREQ(text, "night shift");
    }
    EXPECT_TRUE(WARDEN_VerifyPassword(guardID, "changed"));
    EXPECT_FALSE(WARDEN_VerifyPassword(guardID, "guard pw"));
    // System rights, the recorder and both channels.
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_USER_RIGHT_INFO WHERE USER_ID=" + std::to_string(guardID) + ";"),
              "4");

    // Deleting the recorder takes its channels, alarm input and links; the user takes its
    // rights.
    CConfigPack fourth;
    ASSERT_TRUE(TESSEL_DelDev(fourth, recorder));
    ASSERT_TRUE(TESSEL_DeleteUser(fourth, guardID));
    Save(fourth);
    EXPECT_EQ(NodeName(recorder), "<none>");
    EXPECT_EQ(NodeName(channels[1]), "<none>");
    EXPECT_EQ(UserID("guard"), 0u);
    for (const char* table : {"T_DEVICE_NODE", "T_DEVICE_CHLS_INFO", "T_DEVICE_SENSOR_INFO",
                              "T_USER_RIGHT_INFO"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(One(std::string("SELECT COUNT(*) FROM ") + table + ";"), "0");
    }
    // The links of the channels are gone, those of the two areas stay. north was made before yard,
    // and its id is expected to sort first.
    EXPECT_EQ(Rows("SELECT DISPTCH_CHILD_ID FROM T_AREA_TREE ORDER BY DISPTCH_CHILD_ID;"),
              (std::vector<std::string>{std::to_string(north), std::to_string(yard)}));

    // The next start loads what is left.
    StopDatabase();
    // The libraries quit as well, so the stores start empty and what is found below has been read
    // from the file.
    QuitLibraries();
    StartLibraries();
    StartDatabase();
    EXPECT_EQ(NodeName(north), "north");
    EXPECT_EQ(NodeName(yard), "yard");
    EXPECT_EQ(AreaParent(yard), north);
    EXPECT_EQ(NodeName(recorder), "<none>");
    CAllUserIterator users;
    ASSERT_TRUE(users.HasUser());
    EXPECT_EQ(users.GetNext()->GetID(), adminID);
    EXPECT_FALSE(users.HasUser());
    EXPECT_TRUE(WARDEN_VerifyPassword(adminID, ""));
}

// What a rule observer hears: "+source/kind/target" and "-..." for each rule.
class CRuleRecorder : public CTrigggerUpdate
{
public:
    void AddAlarmTrigger(CTriggerNode* rule) override { Note('+', rule); }
    void DelAlarmTrigger(CTriggerNode* rule) override { Note('-', rule); }
    // Swapping empties the list, so each check sees only the calls made since the previous Take.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        std::vector<std::string> out;
        out.swap(m_Calls);
        return out;
    }

private:
    // sign + std::to_string(...) makes a string, not a number, because the right side is already a
    // std::string. An added rule with source 5001, type 3 and target 0 is noted as "+5001/3/0".
    void Note(char sign, CTriggerNode* rule)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Calls.push_back(sign + std::to_string(rule->GetNodeID()) + "/" +
                          std::to_string(rule->GetTriggerType()) + "/" +
                          std::to_string(rule->GetTriggerNodeID()));
    }
    std::mutex m_Lock;
    std::vector<std::string> m_Calls;
};

TEST_F(DatabaseRoundTripTest, AlarmTriggerRulesAreStoredReportedAndLoadedAgain)
{
    {
        CDatabaseManager first;
        first.Initial(4609, QString::fromStdString(m_DbPath));
        ASSERT_TRUE(first.CreateDefaultInfo("admin", ""));
    }
    CRuleRecorder rules;
    BELFRY_AddTriggerUpdateObserver(&rules);
    StartDatabase();
    const std::string server = One("SELECT SERVERS_ID FROM T_OTHER_SERVERS WHERE NODE_TYPE=11;");

    CConfigPack add;
    // The arguments after the pack are source node, alarm type, trigger type and two trigger
    // details, as the columns of the query below show: 5001, 2, 2, 5101, 0 becomes
    // "5001|2|2|5101|0" behind the server id.
    ASSERT_TRUE(TESSEL_CreateAlarmTrigger(add, 5001, 2, 3, 0, 0));
    ASSERT_TRUE(TESSEL_CreateAlarmTrigger(add, 5001, 2, 2, 5101, 0));
    Save(add);
    // Reports come in the order the rules were appended, 3 before 2, while the query sorts by
    // trigger type and lists 2 first. The exact list also shows that the start before had nothing
    // to report.
    EXPECT_EQ(rules.Take(), (std::vector<std::string>{"+5001/3/0", "+5001/2/5101"}));
    EXPECT_EQ(Rows("SELECT ADU_NODE_ID, NODE_ID, ALARM_TYPE, TRIGGER_TYPE, TRIGGER_INFO_1, "
                   "TRIGGER_INFO_2 FROM T_ALARM_TRIGGER ORDER BY TRIGGER_TYPE;"),
              (std::vector<std::string>{server + "|5001|2|2|5101|0", server + "|5001|2|3|0|0"}));

    unsigned int soundRule = 0;
    {
        CAlarmTriggerIterator it(5001, ULMO_ALARM_SENSOR, ZORM_DEFINE::ALARM_TRIGGER_AUDIO, 0, 0);
        ASSERT_TRUE(it.HasNext());
        soundRule = it.GetNext()->GetAlarmGroupID();
    }
    CConfigPack del;
    ASSERT_TRUE(TESSEL_DelAlarmTrigger(del, soundRule));
    Save(del);
    EXPECT_EQ(rules.Take(), std::vector<std::string>{"-5001/3/0"});
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_ALARM_TRIGGER;"), "1");

    // The next start reports the rule that is left to an observer registered before it.
    StopDatabase();
    QuitLibraries();
    StartLibraries();
    // The libraries were quit in between, so the observer is registered again, and before the
    // database starts, or it would miss the rules loaded at the start.
    BELFRY_AddTriggerUpdateObserver(&rules);
    StartDatabase();
    EXPECT_EQ(rules.Take(), std::vector<std::string>{"+5001/2/5101"});
    // rules lives on the stack of this body and BELFRY_Quit runs later, in TearDown, so the
    // pointer has to be withdrawn here.
    BELFRY_DelTriggerUpdateObserver(&rules);
}

// Records the sensor changes the node tree announces.
class CSensorChanges : public CUpdateOperator
{
public:
    void ModifyItem(const CLocalNode*, const CLocalNode* node, CConfigPack&) override
    {
        if (node->IsAlarmIn())
            seen.push_back("rename " + std::to_string(node->GetNodeID()));
    }
    void ModifyAreaTree(const CLocalNode* from, const CLocalNode* to, const CLocalNode* node,
                        CConfigPack&) override
    {
        seen.push_back("move " + std::to_string(node->GetNodeID()) + " " +
                       std::to_string(from ? from->GetNodeID() : 0) + ">" +
                       std::to_string(to ? to->GetNodeID() : 0));
    }
    void AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack&) override
    {
        if (node->IsAlarmIn())
            seen.push_back("place " + std::to_string(node->GetNodeID()) + " " +
                           std::to_string(parent ? parent->GetNodeID() : 0));
    }
    std::vector<std::string> seen;
};

TEST_F(DatabaseRoundTripTest, SensorAreaChangesAndRenamesAreStoredAndAnnounced)
{
    {
        CDatabaseManager first;
        first.Initial(4609, QString::fromStdString(m_DbPath));
        ASSERT_TRUE(first.CreateDefaultInfo("admin", ""));
    }
    StartDatabase();
    CConfigPack tree;
    const unsigned int north = TESSEL_CreateArea(tree, 0, "north");
    const unsigned int yard = TESSEL_CreateArea(tree, 0, "yard");
    const unsigned int recorder =
        TESSEL_CreateDev(tree, 0, 0x102, "gate", "127.0.0.1", 6036, "admin", "123456", 1, 1, 2,
                         0, ZORM_DEFINE::ULMO_STREAM_SUB, nullptr, UserID("admin"), 0);
    ASSERT_NE(recorder, 0u);
    Save(tree);
    unsigned int sensor = 0;
    {
        CDevSensorIterator it(recorder);
        ASSERT_TRUE(it.HasNext());
        sensor = it.GetNext()->GetNodeID();
    }
    const std::string id = std::to_string(sensor);
    CSensorChanges changes;
    // Registered after the tree was saved, so creating the nodes leaves no entries in seen.
    GARNET_AddNodeUpdateObserver(&changes);

    CConfigPack place;
    ASSERT_TRUE(TESSEL_ChangeAreaOfSensor(place, sensor, north));
    Save(place);
    CConfigPack move;
    // From north to yard is a move, while the first placement had no area to leave and is
    // announced as a placement. Move and rename share a pack and are announced in the order they
    // were appended.
    ASSERT_TRUE(TESSEL_ChangeAreaOfSensor(move, sensor, yard));
    ASSERT_TRUE(TESSEL_ModifySensorName(move, sensor, "back door"));
    Save(move);
    GARNET_DelNodeUpdateObserver(&changes);
    EXPECT_EQ(changes.seen,
              (std::vector<std::string>{"place " + id + " " + std::to_string(north),
                                        "move " + id + " " + std::to_string(north) + ">" +
                                            std::to_string(yard),
                                        "rename " + id}));
    EXPECT_EQ(Rows("SELECT DISPTCH_PARENT_ID FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID=" + id + ";"),
              std::vector<std::string>{std::to_string(yard)});
    EXPECT_EQ(One("SELECT SENSOR_NAME, DEV_ID FROM T_DEVICE_SENSOR_INFO WHERE NODE_ID=" + id + ";"),
              "back door|" + std::to_string(recorder));
    EXPECT_EQ(NodeName(sensor), "back door");
    EXPECT_EQ(AreaParent(sensor), yard);

    // Area 0 takes the sensor out, and its link row disappears instead of getting parent 0.
    CConfigPack out;
    ASSERT_TRUE(TESSEL_ChangeAreaOfSensor(out, sensor, 0));
    Save(out);
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID=" + id + ";"), "0");
}

} // namespace
