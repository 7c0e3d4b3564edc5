/*
 * Runs the LOG_ functions against real files in a temporary folder. The fixture opens the store
 * before each test and closes it and deletes the folder afterwards, so a test starts with no
 * records. Records go in through the LOG_Add functions and are read back with LOG_QueryRecord,
 * mostly through the Query helper. The functions take no handle, so the open store is state shared
 * by the whole process: a test that closes it must open it again before it can write or search.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Ledger.h"

namespace {

using Records = std::list<ULMO_LOG_DEF::_alarm_log_info>;

class LedgerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char dir[] = "/tmp/ledger_test_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        ASSERT_TRUE(LOG_Initial(SystemPath().c_str(), AbnormalPath().c_str(), 4609));
    }
    void TearDown() override
    {
        // Close first, so that the files are not deleted under an open store.
        LOG_Quit();
        std::string cmd = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string SystemPath() const { return m_dir + "/SystemLog.dat"; }
    std::string AbnormalPath() const { return m_dir + "/AbnormalLog.dat"; }

    // The defaults search the whole time span for every user, as user 0 switches the user filter
    // off. EXPECT is used because a failing ASSERT returns without a value, which a function
    // returning Records cannot do.
    static Records Query(unsigned int mask, unsigned int start = 0,
                         unsigned int end = 0xFFFFFFFFu, unsigned int user = 0)
    {
        Records out;
        EXPECT_TRUE(LOG_QueryRecord(mask, start, end, user, out));
        return out;
    }

    std::string m_dir;
};

TEST_F(LedgerTest, EveryKindComesBackWithTheValuesWritten)
{
    ASSERT_TRUE(LOG_AddLoginLogRecord(0x11, 7, "alice", 4609));
    ASSERT_TRUE(LOG_AddSystemLogRecord(0x21));
    ASSERT_TRUE(LOG_AddAlarmLogRecord(0x40, 1234, 129));
    ASSERT_TRUE(LOG_AddOperateLogRecord(0x2003, 7, "alice", 4609, 55, 0, 1000));

    // This mask sets every category bit and leaves out the low four bits, which are only an index
    // within a category.
    Records all = Query(0xFFFFFFF0u);
    ASSERT_EQ(all.size(), 4u);
    // The operation's own time (1000) sorts it first; the rest carry the clock.
    const auto& op = all.front();
    EXPECT_EQ(op.dwType, 0x2003u);
    EXPECT_EQ(op.dwTime, 1000u);
    EXPECT_EQ(op.dwUserID, 7u);
    EXPECT_EQ(op.dwNodeID, 55u);
    EXPECT_EQ(op.bySuccess, 0);
    EXPECT_EQ(op.dwAppNodeType, 4609u);
    EXPECT_STREQ(op.szUserName, "alice");

    // These three may carry the same second, so the test also relies on records with equal times
    // coming back in the order they were written.
    auto it = std::next(all.begin());
    EXPECT_EQ(it->dwType, 0x11u);
    EXPECT_STREQ(it->szUserName, "alice");
    EXPECT_GT(it->dwTime, 1600000000u);
    ++it;
    EXPECT_EQ(it->dwType, 0x21u);
    ++it;
    EXPECT_EQ(it->dwType, 0x40u);
    EXPECT_EQ(it->dwNodeID, 1234u);
    EXPECT_EQ(it->dwNodeType, 129u);
}

// A record matches when its code shares a category bit with the mask: 0x2800 is 0x2000 plus 0x800,
// so it finds 0x801, 0x802 and 0x2001 but not 0x40001, although that one has the same time as
// 0x2001.
TEST_F(LedgerTest, QuerySelectsByCategoryTimeAndUser)
{
    ASSERT_TRUE(LOG_AddOperateLogRecord(0x801, 1, "a", 4609, 10, 1, 100));
    ASSERT_TRUE(LOG_AddOperateLogRecord(0x802, 2, "b", 4609, 10, 1, 200));
    ASSERT_TRUE(LOG_AddOperateLogRecord(0x2001, 1, "a", 4609, 10, 1, 300));
    ASSERT_TRUE(LOG_AddOperateLogRecord(0x40001, 0, "", 4609, 10, 1, 300));

    struct Case {
        unsigned int mask, start, end, user;
        std::vector<unsigned int> codes;
    } cases[] = {
        {0x800, 0, 1000, 0, {0x801, 0x802}},
        {0x2800, 0, 1000, 0, {0x801, 0x802, 0x2001}},
        {0x40000, 0, 1000, 0, {0x40001}},
        // The low four bits are an index, never a category.
        {0x1, 0, 1000, 0, {}},
        // Both bounds are inclusive.
        {0x2800, 200, 300, 0, {0x802, 0x2001}},
        {0x2800, 201, 299, 0, {}},
        {0x2800, 0, 1000, 1, {0x801, 0x2001}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned int> got;
        for (const auto& r : Query(c.mask, c.start, c.end, c.user))
            got.push_back(r.dwType);
        // The vectors are compared in order too, so the codes must come back by rising time: 100,
        // 200, 300.
        EXPECT_EQ(got, c.codes) << std::hex << "mask " << c.mask << std::dec << " span "
                                << c.start << "-" << c.end << " user " << c.user;
    }
}

TEST_F(LedgerTest, NamesAreStoredAsTextNotAsStatementParts)
{
    // Pasted into an SQL statement, this name would end the string and the statement and then drop
    // the table. It must come back unchanged.
    const char* name = "x'); DROP TABLE log_record; --";
    ASSERT_TRUE(LOG_AddOperateLogRecord(0x401, 3, name, 4609, 0, 1, 50));
    // A second write, and the count of two, show that the table is still there. Its time of 51
    // keeps the record under test, at 50, in front.
    ASSERT_TRUE(LOG_AddOperateLogRecord(0x401, 3, "after", 4609, 0, 1, 51));
    Records all = Query(0x400);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_STREQ(all.front().szUserName, name);
}

// Of 200 characters 63 come back, which with the terminator makes 64 bytes. Building a std::string
// from the field relies on that terminator, as it reads up to the first zero byte.
TEST_F(LedgerTest, LongNamesAreCutAndTerminated)
{
    std::string longName(200, 'n');
    ASSERT_TRUE(LOG_AddLoginLogRecord(0x11, 1, longName.c_str(), 4609));
    Records all = Query(0x10);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(std::string(all.front().szUserName), std::string(63, 'n'));
}

// The type of the list picks the LOG_QueryRecord overload: the abnormal one takes just a time
// span, without mask or user. Each search must find one record, although two were written in all.
TEST_F(LedgerTest, AbnormalRecordsAreKeptApart)
{
    ASSERT_TRUE(LOG_AddAbnormalLogRecord(42, "decoder", "vesko", "frame lost"));
    ASSERT_TRUE(LOG_AddSystemLogRecord(0x21));
    std::list<ULMO_LOG_DEF::_abnormal_log_info> abnormal;
    ASSERT_TRUE(LOG_QueryRecord(0, 0xFFFFFFFFu, abnormal));
    ASSERT_EQ(abnormal.size(), 1u);
    EXPECT_EQ(abnormal.front().dwNumber, 42u);
    EXPECT_STREQ(abnormal.front().szSource, "decoder");
    EXPECT_STREQ(abnormal.front().szModule, "vesko");
    EXPECT_STREQ(abnormal.front().szMessage, "frame lost");
    EXPECT_EQ(Query(0xFFFFFFF0u).size(), 1u);
}

TEST_F(LedgerTest, FilesAreOwnerOnlyAndSurviveAReopen)
{
    ASSERT_TRUE(LOG_AddSystemLogRecord(0x21));
    for (const std::string& path : {SystemPath(), AbnormalPath()}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        // The mask keeps the permission bits and drops the file type; 0600 means read and write
        // for the owner and nothing for others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
    LOG_Quit();
    EXPECT_FALSE(LOG_AddSystemLogRecord(0x22));
    Records none;
    EXPECT_FALSE(LOG_QueryRecord(0x20, 0, 0xFFFFFFFFu, 0, none));
    ASSERT_TRUE(LOG_Initial(SystemPath().c_str(), AbnormalPath().c_str(), 4609));
    // Mask 0x20 would match 0x22 as well as 0x21, so a count of one shows that the first record
    // survived and that the refused one was not kept for later.
    EXPECT_EQ(Query(0x20).size(), 1u);
}

TEST_F(LedgerTest, AnUnwritableFolderLeavesTheStoreClosed)
{
    // Without this, the store opened by SetUp could still be open and take the record that must be
    // refused below.
    LOG_Quit();
    // Only the first path lies in a missing folder. The second is usable, so one failing file must
    // be enough to leave the whole store closed.
    EXPECT_FALSE(LOG_Initial((m_dir + "/missing/SystemLog.dat").c_str(), AbnormalPath().c_str(),
                             4609));
    EXPECT_FALSE(LOG_AddSystemLogRecord(0x21));
    ASSERT_TRUE(LOG_Initial(SystemPath().c_str(), AbnormalPath().c_str(), 4609));
}

// Even thread numbers write 0x40 and odd ones 0x40001, so each category ends up with 2 threads
// times 200 records, 400 in all. The writers ignore the return value; a lost record shows in these
// counts.
TEST_F(LedgerTest, WritersOnSeveralThreadsLoseNothingWhileAReaderSearches)
{
    const int kThreads = 4;
    const int kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                LOG_AddAlarmLogRecord(t % 2 ? 0x40001 : 0x40, 1000 + t, 129);
        });
    }
    // How many records a search finds here depends on timing, so the result is not checked. The
    // thread is there to search both categories while the writers are busy.
    std::thread reader([] {
        for (int i = 0; i < 20; ++i) {
            Records r;
            LOG_QueryRecord(0x40040, 0, 0xFFFFFFFFu, 0, r);
        }
    });
    // All threads must be joined before counting, and a std::thread destroyed while still joinable
    // would end the program.
    for (auto& t : threads)
        t.join();
    reader.join();
    EXPECT_EQ(Query(0x40).size(), size_t(kThreads / 2 * kEach));
    EXPECT_EQ(Query(0x40000).size(), size_t(kThreads / 2 * kEach));
}

} // namespace
