// The wrapper over the sqlite3 C API: opening without create, statements with bound values,
// first-statement-only preparation, row counting and the exception text.
#include "KompexSQLiteDatabase.h"
#include "KompexSQLiteException.h"
#include "KompexSQLiteStatement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test its own temporary directory and a database path inside it. The path names no
// file until a test opens it with the create flag.
class KompexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kompex_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = m_dir + "/test.db3";
    }
    // Runs after the test body has returned, when the database and statement objects local to it
    // are already destroyed.
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    void OpenCreated(Kompex::SQLiteDatabase& db)
    {
        db.Open(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }

    std::string m_dir;
    std::string m_path;
};

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST_F(KompexTest, OpenWithoutCreateFlagFailsOnMissingFileAndCreatesNothing)
{
    Kompex::SQLiteDatabase db;
    try {
        db.Open(m_path, SQLITE_OPEN_READWRITE, nullptr);
        FAIL() << "opening a missing file must throw";
    } catch (const Kompex::SQLiteException& e) {
        EXPECT_NE(e.GetString().find("error: unable to open database file"), std::string::npos)
            << e.GetString();
        // rfind with position 0 can match only at the very start, so this is a starts-with check.
        EXPECT_EQ(e.GetString().rfind("file: ", 0), 0u);
        EXPECT_NE(e.GetString().find("\nline: "), std::string::npos);
        EXPECT_EQ(e.GetString().back(), '\n');
    }
    EXPECT_FALSE(db.IsDatabaseOpen());
    EXPECT_FALSE(FileExists(m_path));
}

TEST_F(KompexTest, BoundValuesTravelUnchanged)
{
    Kompex::SQLiteDatabase db;
    OpenCreated(db);
    Kompex::SQLiteStatement st(&db);
    st.SqlStatement("CREATE TABLE t (n INTEGER, s TEXT)");

    struct Case
    {
        std::int64_t number;
        std::string text;
    };
    const Case cases[] = {
        {0, ""},
        {4294967295LL, "it's"},
        {-5536, "'); DROP TABLE t; --"},
        {INT64_MAX, "%1 %s %d"},
        {7, "\xe4\xb8\xad\xe6\x96\x87"},
    };
    for (const Case& c : cases) {
        st.Prepare("INSERT INTO t (n, s) VALUES (?, ?)");
        st.BindInt64(1, c.number);
        st.BindString(2, c.text);
        st.ExecuteAndFree();
    }
    // One prepared SELECT serves all cases. Reset has to come before BindString, because SQLite
    // rejects a bind on a statement that has been stepped and not reset.
    st.Prepare("SELECT n, s FROM t WHERE s = ?");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        st.Reset();
        st.BindString(1, c.text);
        ASSERT_TRUE(st.FetchRow());
        EXPECT_EQ(st.GetColumnInt64(0), c.number);
        EXPECT_EQ(st.GetColumnString(1), c.text);
        // GetColumnInt keeps the low 32 bits: 4294967295 and INT64_MAX both read as -1, while
        // -5536 comes back unchanged.
        EXPECT_EQ(st.GetColumnInt(0), static_cast<int>(static_cast<std::uint32_t>(c.number)));
        EXPECT_FALSE(st.FetchRow());
    }
    st.FreeQuery();
    EXPECT_EQ(st.SqlAggregateFuncResult("SELECT COUNT(*) FROM t"), 5.0);
}

TEST_F(KompexTest, NullReadsAsEmptyAndZero)
{
    Kompex::SQLiteDatabase db;
    OpenCreated(db);
    Kompex::SQLiteStatement st(&db);
    st.Prepare("SELECT NULL, NULL");
    ASSERT_TRUE(st.FetchRow());
    EXPECT_TRUE(st.IsColumnNull(0));
    EXPECT_EQ(st.GetColumnString(0), "");
    EXPECT_EQ(st.GetColumnInt(1), 0);
    EXPECT_EQ(st.GetDataCount(), 2);
}

TEST_F(KompexTest, PrepareRunsOnlyTheFirstStatement)
{
    Kompex::SQLiteDatabase db;
    OpenCreated(db);
    Kompex::SQLiteStatement st(&db);
    // sqlite3 compiles up to the end of the first statement and hands back the rest as a tail, so
    // table b is not created.
    st.SqlStatement("CREATE TABLE a (x INTEGER); CREATE TABLE b (x INTEGER)");
    EXPECT_EQ(st.SqlAggregateFuncResult(
                  "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='b'"),
              0.0);
}

TEST_F(KompexTest, RowCountRewindsTheResult)
{
    Kompex::SQLiteDatabase db;
    OpenCreated(db);
    Kompex::SQLiteStatement st(&db);
    st.SqlStatement("CREATE TABLE t (n INTEGER)");
    for (int i = 0; i < 3; ++i) {
        st.Prepare("INSERT INTO t VALUES (?)");
        st.BindInt(1, i);
        st.ExecuteAndFree();
    }
    st.Prepare("SELECT n FROM t ORDER BY n");
    // Counting has to leave the statement before its first row; otherwise FetchRow below would
    // start past 0 or find the end.
    EXPECT_EQ(st.GetNumberOfRows(), 3);
    ASSERT_TRUE(st.FetchRow());
    EXPECT_EQ(st.GetColumnInt(0), 0);
}

TEST_F(KompexTest, CloseWhileAStatementIsPreparedThrowsAndKeepsTheDatabase)
{
    Kompex::SQLiteDatabase db;
    OpenCreated(db);
    Kompex::SQLiteStatement st(&db);
    st.Prepare("SELECT 1");
    // The failed close must leave the handle usable, so that freeing the statement and closing
    // again can succeed. Closing an already closed database does not throw.
    EXPECT_THROW(db.Close(), Kompex::SQLiteException);
    EXPECT_TRUE(db.IsDatabaseOpen());
    st.FreeQuery();
    EXPECT_NO_THROW(db.Close());
    EXPECT_FALSE(db.IsDatabaseOpen());
    EXPECT_NO_THROW(db.Close());
}

TEST_F(KompexTest, FailuresThrowWithSqliteMessage)
{
    Kompex::SQLiteDatabase db;
    OpenCreated(db);
    Kompex::SQLiteStatement st(&db);
    try {
        st.SqlStatement("SELECT * FROM missing_table");
        FAIL();
    } catch (const Kompex::SQLiteException& e) {
        EXPECT_NE(e.GetString().find("no such table: missing_table"), std::string::npos);
    }
    EXPECT_FALSE(st.IsPrepared());
    // SQLite reports success but yields no statement for blank text, so the wrapper has to turn
    // that case into an exception itself.
    EXPECT_THROW(st.Prepare("   "), Kompex::SQLiteException);
    EXPECT_THROW(st.FetchRow(), Kompex::SQLiteException);

    Kompex::SQLiteDatabase closed;
    // Building a statement on a database that was never opened is allowed; the error comes at
    // Prepare.
    Kompex::SQLiteStatement onClosed(&closed);
    EXPECT_THROW(onClosed.Prepare("SELECT 1"), Kompex::SQLiteException);
}

} // namespace
