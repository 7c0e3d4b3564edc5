// The connection and statement layer: opening without create, nested sections under the
// process-wide lock, transactions, failure reports, and the GUID text form.
#include "CTableBase.h"
#include "DbTestSupport.h"
#include "ZORM_MyGUID.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

// True when another thread can take the connection lock right now.
bool LockFreeForOtherThreads()
{
    // The attempt is made on a second thread because the calling thread may hold the lock itself,
    // and a lock that its owner can take again would then look free.
    std::atomic<bool> got(false);
    std::thread other([&got] {
        if (CSQLiteConnect::m_SQLiteConnectLock.try_lock()) {
            got = true;
            // Released by the thread that took it; otherwise the lock would stay held after that
            // thread ends and block every later open.
            CSQLiteConnect::m_SQLiteConnectLock.unlock();
        }
    });
    // The result is final only after the join, which also has to come before `got` goes out of
    // scope.
    other.join();
    return got;
}

TEST_F(DbTest, MissingFileIsReportedNotCreatedAndLeavesTheLockFree)
{
    const std::string missing = m_strDir + "/absent/SystemDb.db3";
    CSQLiteConnect connect;
    connect.SetConnectionString(QString::fromStdString(missing), QString(), QString());
    CLogCapture log;
    // Both forms of OpenConnect are tried, and each has to log its own error, hence the counts of
    // 2 below.
    EXPECT_FALSE(connect.OpenConnect());
    signed char flag = 0;
    EXPECT_FALSE(connect.OpenConnect(flag));
    EXPECT_EQ(log.Occurrences("SQLite Error"), 2);
    EXPECT_EQ(log.Occurrences("DBString = TryOpen " + missing), 2);
    struct stat st;
    EXPECT_NE(stat(missing.c_str(), &st), 0);
    // No CloseConnect follows a failed open, so the failed call must already have given the lock
    // back.
    EXPECT_TRUE(LockFreeForOtherThreads());
}

// Reads in binary so the comparison is byte for byte. A file that cannot be opened reads as an
// empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the caller checks it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Fixed: an emptied file was opened as an empty database, and the journal setting made it one
// without tables. An empty file is refused as it is; CheckFile tells a whole database from a
// cut, overwritten or empty one, writing nothing into or beside it.
TEST_F(DbTest, DamagedFilesAreToldApartAndLeftAsTheyAre)
{
    const std::string built = ReadFile(m_strDbPath);
    // Makes sure the half kept by the cut case is still longer than 4096 bytes. It then begins
    // with an intact SQLite header, and the header alone does not show the damage.
    ASSERT_GT(built.size(), 8192u);
    std::string random = built;
    // The pattern is the same on each run, so a failure can be repeated. It starts with bytes 13
    // and 151, which is not how a SQLite file begins.
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    const struct
    {
        const char* name;
        std::string bytes;
        // The answer CheckFile has to give for these bytes.
        bool whole;
    } cases[] = {{"as built", built, true},
                 {"cut to half", built.substr(0, built.size() / 2), false},
                 {"random bytes", random, false},
                 {"empty", std::string(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(m_strDbPath, c.bytes);
        EXPECT_EQ(c.whole, m_Connect.CheckFile());
        if (c.bytes.empty()) {
            EXPECT_FALSE(m_Connect.OpenConnect());
            EXPECT_TRUE(LockFreeForOtherThreads());
        }
        // Compared after the check and, for the empty file, after the refused open too, so neither
        // may have changed the content.
        EXPECT_EQ(c.bytes, ReadFile(m_strDbPath));
        struct stat st;
        // SQLite keeps these two files beside a database in WAL mode, so finding one here would
        // mean that the check had left something behind.
        EXPECT_NE(stat((m_strDbPath + "-wal").c_str(), &st), 0);
        EXPECT_NE(stat((m_strDbPath + "-shm").c_str(), &st), 0);
    }
    std::remove(m_strDbPath.c_str());
    EXPECT_FALSE(m_Connect.CheckFile()) << "missing";
}

TEST_F(DbTest, NestedSectionsOpenOnceAndHoldTheLock)
{
    // Both flags start at -1, a value the calls are not expected to give, so the 1 and the 0 below
    // must have been set by them.
    signed char outer = -1, inner = -1;
    ASSERT_TRUE(m_Connect.OpenConnect(outer));
    EXPECT_EQ(outer, 1);
    ASSERT_TRUE(m_Connect.OpenConnect(inner));
    EXPECT_EQ(inner, 0);
    // The flag tells CloseConnect whether its section opened the file. The inner 0 leaves the file
    // open and the lock held; the outer 1 ends both. Each caller therefore has to pass back the
    // flag it received.
    m_Connect.CloseConnect(inner);
    EXPECT_TRUE(m_Connect.IsOpen());
    EXPECT_FALSE(LockFreeForOtherThreads());
    m_Connect.CloseConnect(outer);
    EXPECT_FALSE(m_Connect.IsOpen());
    EXPECT_TRUE(LockFreeForOtherThreads());

    // A table operation outside any section opens and closes the file itself.
    CTableBase table(m_Connect);
    EXPECT_TRUE(table.ExecuteSQL(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(m_Connect.IsOpen());
    // With the file closed, the length is reported as -1 and compacting returns 0; neither call
    // opens the file for itself.
    EXPECT_EQ(m_Connect.GetDBFileLen(), -1);
    EXPECT_EQ(m_Connect.CompactDatabase(), 0);
}

TEST_F(DbTest, OpenedDatabaseIsInWalModeWithNormalSync)
{
    ASSERT_TRUE(m_Connect.OpenConnect());
    // The synchronous setting belongs to a connection and is not stored in the file, so it has to
    // be asked through the connection under test. Its value 1 means NORMAL.
    Kompex::SQLiteStatement st(m_Connect.GetDatabase());
    st.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(st.FetchRow());
    EXPECT_EQ(st.GetColumnString(0), "wal");
    st.Prepare("PRAGMA synchronous");
    ASSERT_TRUE(st.FetchRow());
    EXPECT_EQ(st.GetColumnInt(0), 1);
    // Releases the prepared statement before the close, since SQLite does not finish closing a
    // connection that still has one.
    st.FreeQuery();
    m_Connect.CloseConnect();
}

TEST_F(DbTest, ExecuteRunsTheFirstStatementAndReportsFailuresWithTheirText)
{
    CTableBase table(m_Connect);
    // Two statements in one text: the call succeeds, but only the first row is stored, so the
    // count is 1.
    EXPECT_TRUE(table.ExecuteSQL(QStringLiteral(
        "INSERT INTO T_MAP_INFO VALUES (1, 1, 1); INSERT INTO T_MAP_INFO VALUES (2, 2, 2)")));
    EXPECT_EQ(Count("T_MAP_INFO"), 1);

    CLogCapture log;
    const std::list<QString> statements = {
        QStringLiteral("INSERT INTO T_MAP_INFO VALUES (3, 3, 3)"),
        QStringLiteral("SELECT '%1 %s %d' FROM NO_SUCH_TABLE"),
        QStringLiteral("INSERT INTO T_MAP_INFO VALUES (4, 4, 4)"),
    };
    // The failure counter runs on over the life of the connection, so only its increase is
    // checked.
    const tuint32 before = m_Connect.GetFailureCount();
    // The result is the number of statements that succeeded. The failing second one does not stop
    // the third: rows 3 and 4 join row 1, which makes the 3 counted below.
    EXPECT_EQ(table.ExecuteSQL(statements), 2);
    EXPECT_EQ(m_Connect.GetFailureCount(), before + 1);
    EXPECT_EQ(Count("T_MAP_INFO"), 3);
    // The placeholders must reach the log unchanged. A statement used as a format string on the
    // way there would lose or replace them.
    EXPECT_EQ(log.Occurrences("DBString = SELECT '%1 %s %d' FROM NO_SUCH_TABLE"), 1);
    EXPECT_EQ(log.Occurrences("no such table: NO_SUCH_TABLE"), 1);
    EXPECT_EQ(log.Occurrences("FileName = Database/TableBase"), 1);
    EXPECT_EQ(table.GetTableRecordCount(QStringLiteral("T_MAP_INFO")), 3);
}

TEST_F(DbTest, TransactionCommitsOnlyWhenNothingFailed)
{
    CTableBase table(m_Connect);
    signed char flag = 0;

    ASSERT_TRUE(m_Connect.OpenConnect(flag));
    ASSERT_TRUE(m_Connect.BeginTransaction());
    // Transactions nest like sections: each Begin needs its own End, and the inner End also
    // reports success.
    ASSERT_TRUE(m_Connect.BeginTransaction());
    table.ExecuteSQL(QStringLiteral("INSERT INTO T_MAP_INFO VALUES (1, 1, 1)"));
    EXPECT_TRUE(m_Connect.EndTransaction());
    EXPECT_TRUE(m_Connect.EndTransaction());
    m_Connect.CloseConnect(flag);
    EXPECT_EQ(Count("T_MAP_INFO"), 1);

    CLogCapture log;
    ASSERT_TRUE(m_Connect.OpenConnect(flag));
    ASSERT_TRUE(m_Connect.BeginTransaction());
    table.ExecuteSQL(QStringLiteral("INSERT INTO T_MAP_INFO VALUES (2, 2, 2)"));
    // The insert before this one succeeded, but one failure is enough for EndTransaction to return
    // false and for row 2 to be undone, so the count stays at 1.
    table.ExecuteSQL(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)"));
    EXPECT_FALSE(m_Connect.EndTransaction());
    m_Connect.CloseConnect(flag);
    EXPECT_EQ(Count("T_MAP_INFO"), 1);
    EXPECT_EQ(One("PRAGMA integrity_check;"), "ok");
}

TEST(ZormGuid, TextFormRoundTripsAndRefusesOtherTexts)
{
    const GUID guid = {
        0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    // The text form has 38 characters and needs a 39th byte for the terminator, so this buffer is
    // one too short. The call has to return 0 and leave the first byte as it was.
    char small[38];
    std::memset(small, 'x', sizeof(small));
    EXPECT_EQ(ZORM_MyGUID::StringFromGUID(guid, small, sizeof(small)), 0);
    EXPECT_EQ(small[0], 'x');
    char text[39];
    ASSERT_EQ(ZORM_MyGUID::StringFromGUID(guid, text, sizeof(text)), 39);
    EXPECT_STREQ(text, "{0123ABCD-4567-89EF-FEDC-BA9876543210}");

    GUID parsed = GUID_NULL;
    ASSERT_TRUE(ZORM_MyGUID::GUIDFromString(text, &parsed));
    EXPECT_TRUE(parsed == guid);
    GUID lower = GUID_NULL;
    ASSERT_TRUE(ZORM_MyGUID::GUIDFromString("{0123abcd-4567-89ef-fedc-ba9876543210}", &lower));
    EXPECT_TRUE(lower == guid);
    // Starts from a GUID that is not zero, so the comparison shows that the parser really wrote
    // the zeros.
    GUID zero = guid;
    ASSERT_TRUE(ZORM_MyGUID::GUIDFromString("{00000000-0000-0000-0000-000000000000}", &zero));
    EXPECT_TRUE(zero == GUID_NULL);

    // In order: no text, no braces, no closing brace, a character after the closing brace, a dash
    // in the wrong place, and a letter that is not a hex digit.
    const char* const refused[] = {
        "",
        "0123ABCD-4567-89EF-FEDC-BA9876543210",
        "{0123ABCD-4567-89EF-FEDC-BA9876543210",
        "{0123ABCD-4567-89EF-FEDC-BA9876543210}x",
        "{0123ABCD-4567-89EF-FEDCBA-98765432}",
        "{G123ABCD-4567-89EF-FEDC-BA9876543210}",
    };
    for (const char* bad : refused) {
        SCOPED_TRACE(bad);
        // A refused text must leave the caller's GUID untouched, so it is preset to a known value.
        GUID kept = guid;
        EXPECT_FALSE(ZORM_MyGUID::GUIDFromString(bad, &kept));
        EXPECT_TRUE(kept == guid);
    }
    EXPECT_FALSE(ZORM_MyGUID::GUIDFromString(nullptr, &parsed));
}

} // namespace

namespace {

TEST_F(DbTest, BuiltDatabaseHoldsEveryTableWithItsColumnsInOrder)
{
    struct Case
    {
        const char* table;
        // Column names in schema order, joined by commas as group_concat returns them, so a moved
        // column fails as a missing one does.
        const char* columns;
    };
    const Case cases[] = {
        {"T_VERSION_INFO", "HIGH_VERSION,LOW_VERSION,DATABASE_DATE,DESCRIPTION,IDENTIFICATION"},
        {"T_DEVICE_NODE", "DEVICE_ID,DEVICE_IP,DEVICE_PORT,DEVICE_NAME,DEVICE_CHANNELS,USER_NAME,"
                          "USER_PWD,DEVICE_NODE_TYPE,ALARM_IN_NUM,ALARM_OUT_NUM"},
        {"T_DEVICE_CHLS_INFO", "NODE_ID,CHL_NUMBER,NODE_PARENT_ID,Stream_Count,CHANNEL_NAME,"
                               "Main_Stream,First_Sub_Stream,Rec_Stream,Mobile_Stream"},
        {"T_CHL_STREAM_INFO", "CHANNEL_ID,STREAMINFO"},
        {"T_DEVICE_SENSOR_INFO", "NODE_ID,SENSOR_NUMBER,DEV_ID,ENABLE,SENSOR_NAME"},
        {"T_VIEW_AREA_INFO", "Parent_Node_ID,Node_ID,Node_Name"},
        {"T_STORAGE_SERVERS",
         "STROAGE_ID,STROAGE_NAME,USER_PWD,PB_DISP_SERV_ID,AUTHENTICATION_NODE_ID"},
        {"T_DISPATCH_SERVERS",
         "NODE_ID,NODE_NAME,USER_PWD,NODE_TYPE,USER_NAME,NODE_IP,NODE_PORT,RESERVED"},
        {"T_OTHER_SERVERS",
         "SERVERS_ID,SERVERS_NAME,USER_PWD,NODE_TYPE,AUTHENTICATION_SERVER_ID,RESERVED"},
        {"T_MAP_INFO", "NODE_ID,VIRTUAL_ID,AUTHENTICATION_SERVER_ID"},
        {"T_DISPTCH_TREE", "DISPTCH_PARENT_ID,DISPTCH_CHILD_ID"},
        {"T_AREA_TREE", "DISPTCH_PARENT_ID,DISPTCH_CHILD_ID"},
        {"T_STORAGE_CHANNEL", "CHANNEL_ID,STORAGE_ID,PARTITION_ID"},
        {"T_PARTITION_GROUP_INFO", "STROAGE_ID,GROUP_ID,PARTITION_GUID,DEFAULT_GROUP"},
        {"T_USER_INFO", "USER_ID,GROUP_ID,NAME,PWD,USER_LEVEL,TYPE,MAC,EMAIL,TEL,DESCRIPTION,"
                        "EMAP_SERVERS_ID,ALARM_SERVERS_ID,RESERVED,MAC_LIMITED_FLAG,"
                        "RIGHTS_CTRL_ENABLE_FLAG,LOCK_AND_UNLOCK_FLAG"},
        {"T_USER_RIGHT_INFO", "USER_ID,NODE_ID,LOWBIT_RIGHT,HIGHBIT_RIGHT"},
        {"T_SCHEDULE_NAME", "ITEM_ID,SCH_NAME"},
        {"T_SCHEDULE_INFO", "ITEM_ID,ITEM_TYPE,WEEK_DAY,START_TIME,END_TIME,RESERVE_FIELD"},
        {"T_RECORD_SCHEDULE_INFO", "NODE_ID,SCHEDULE_ID"},
        {"T_MOTION_SCHEDULE_INFO", "NODE_ID,SCHEDULE_ID"},
        {"T_SENSOR_SCHEDULE_INFO", "NODE_ID,SCHEDULE_ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(One(std::string("SELECT group_concat(name) FROM pragma_table_info('") + c.table +
                      "');"),
                  c.columns);
        EXPECT_EQ(Count(c.table), 0);
    }
    // The number of tables must match the list, so a table added to the schema has to be added
    // here too. The alarm trigger table is not listed, because it is created only with the first
    // alarm server.
    EXPECT_EQ(One("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table';"),
              std::to_string(sizeof(cases) / sizeof(cases[0])));
    EXPECT_EQ(One("PRAGMA journal_mode;"), "wal");
    struct stat st;
    ASSERT_EQ(stat(QV_APP_DIR "/SystemDb.db3", &st), 0);
    // The mask drops the file type bits and leaves the permissions: only the owner may read and
    // write the built database.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
