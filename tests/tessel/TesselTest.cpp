// libTessel: node ids that never repeat (threads, processes, restarts), the first-run user
// and storage server blocks, and the stored password form.
#include "CConfigPack.h"
#include "DatabaseRecords.h"
#include "NodeConfigStruct.h"
#include "Tessel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Works on the library without any node or user store. Every test gets an empty temporary
// directory, so the counter file does not exist until the test writes it or the library draws an
// id. The helpers read and write that file directly, which lets a test play the part of an earlier
// run.
class TesselTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tessel_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        ASSERT_TRUE(TESSEL_SetExePath(m_dir.c_str()));
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string CounterPath() const { return m_dir + "/NodeIDValue.dat"; }
    // Returns the whole text including the newline, and an empty string when the file cannot be
    // opened.
    std::string ReadCounter() const
    {
        std::ifstream in(CounterPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the old content, creating the file if needed. The temporary stream closes at the
    // end of the statement, so the text is on file before the next library call reads it.
    void WriteCounter(const std::string& text) const { std::ofstream(CounterPath()) << text; }

    std::string m_dir;
};

TEST_F(TesselTest, NodeIdsCountUpFromTheStoredValueAndTheFileIsOwnerOnly)
{
    // Without a counter file the count starts at 1. The file holds the last id given out, not the
    // next one, hence "2" after two calls.
    const tuint32 first = TESSEL_GetNodeIDValue();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(TESSEL_GetNodeIDValue(), 2u);
    EXPECT_EQ(ReadCounter(), "2\n");
    struct stat st;
    ASSERT_EQ(stat(CounterPath().c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A later run continues from what the file holds.
    WriteCounter("41\n");
    // The result 42 shows that the file is read on every draw. A value remembered in memory would
    // have given 3.
    EXPECT_EQ(TESSEL_GetNodeIDValue(), 42u);
}

TEST_F(TesselTest, DamagedOrExhaustedCounterGivesNoIdAndKeepsTheFile)
{
    // Ids stay below 2^31: a counter at 2^31 - 1 or above is used up.
    const char* const cases[] = {"abc",        "12x",        "4294967295", "99999999999",
                                 "-3",         "2147483647", "3000000000"};
    // The cases cover text that is no number, trailing characters, a negative value, a value too
    // large for 32 bits, and values that fit 32 unsigned bits but reach the limit. The texts have
    // no newline, so a rewrite in the library's own format would show up in the comparison.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        WriteCounter(text);
        EXPECT_EQ(TESSEL_GetNodeIDValue(), 0u);
        EXPECT_EQ(ReadCounter(), text);
    }
    EXPECT_FALSE(TESSEL_SetExePath(""));
    // A path that does not exist is accepted here. The failure appears only when an id is drawn,
    // as the value 0.
    ASSERT_TRUE(TESSEL_SetExePath((m_dir + "/missing/dir").c_str()));
    EXPECT_EQ(TESSEL_GetNodeIDValue(), 0u);
    // The path stays set after the call, so it is pointed back at the existing directory.
    TESSEL_SetExePath(m_dir.c_str());
}

TEST_F(TesselTest, HighestIdStaysBelowTwoToTheThirtyFirst)
{
    // One below the last id: the next draw gives 2147483647, which is 2^31 - 1. The draw after
    // that returns 0 and leaves the file as it is.
    WriteCounter("2147483646\n");
    EXPECT_EQ(TESSEL_GetNodeIDValue(), 2147483647u);
    EXPECT_EQ(TESSEL_GetNodeIDValue(), 0u);
    EXPECT_EQ(ReadCounter(), "2147483647\n");
}

TEST_F(TesselTest, WiderCounterFileIsNarrowedBeforeTheNextId)
{
    // Each mode opens the file to someone besides the owner. 0604 and 0640 do so for others alone
    // and for the group alone, so neither set of bits can be missed.
    for (mode_t mode : {0644, 0666, 0604, 0640}) {
        SCOPED_TRACE(mode);
        WriteCounter("7\n");
        // chmod is not subject to the umask, unlike the mode of a newly created file, so the test
        // gets exactly the mode it asks for.
        ASSERT_EQ(chmod(CounterPath().c_str(), mode), 0);
        EXPECT_EQ(TESSEL_GetNodeIDValue(), 8u);
        struct stat st;
        ASSERT_EQ(stat(CounterPath().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Three child processes each run three threads that draw 40 ids, all from one counter file. The
// children send their ids back through pipes, and the parent checks the combined set.
TEST_F(TesselTest, IdsNeverRepeatAcrossThreadsAndProcesses)
{
    const int processes = 3, threads = 3, perThread = 40;
    int pipes[processes][2];
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        ASSERT_EQ(pipe(pipes[p]), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The threads are started after the fork, inside the child, because fork carries over only
        // the calling thread.
        if (pid == 0) {
            close(pipes[p][0]);
            std::vector<std::thread> workers;
            // Sized before the threads start, with one vector per thread, so no thread touches
            // another's data and no lock is needed.
            std::vector<std::vector<tuint32>> got(threads);
            for (int t = 0; t < threads; ++t)
                workers.emplace_back([&got, t] {
                    for (int i = 0; i < perThread; ++i)
                        got[t].push_back(TESSEL_GetNodeIDValue());
                });
            for (std::thread& w : workers)
                w.join();
            // Written after all threads have joined. A child sends just 120 ids, few enough to fit
            // a pipe's buffer, so it can finish before the parent starts reading.
            for (const std::vector<tuint32>& ids : got)
                if (write(pipes[p][1], ids.data(), ids.size() * sizeof(tuint32)) < 0)
                    _exit(2);
            // _exit ends the child at once. Returning or calling exit would run the rest of the
            // test program or its exit handlers a second time.
            _exit(0);
        }
        // The parent must close its write end or the read loop below would never see the end of
        // the data. Doing it before the next fork also keeps that end out of later children.
        close(pipes[p][1]);
        children.push_back(pid);
    }
    std::set<tuint32> ids;
    size_t count = 0;
    for (int p = 0; p < processes; ++p) {
        tuint32 id;
        // Ends when read returns 0, which happens once the child has exited and its write end is
        // closed.
        while (read(pipes[p][0], &id, sizeof(id)) == static_cast<ssize_t>(sizeof(id))) {
            EXPECT_NE(id, 0u);
            ids.insert(id);
            ++count;
        }
        close(pipes[p][0]);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // An exit status of 2 means that a write to the pipe failed in the child.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const size_t expected = processes * threads * perThread;
    EXPECT_EQ(count, expected);
    // 3 * 3 * 40 is 360. A count of 360 with a smaller set would mean that an id was given out
    // twice.
    EXPECT_EQ(ids.size(), expected);
    // The counter started empty, so 360 distinct nonzero ids with a maximum of 360 are exactly 1
    // to 360, without gaps.
    EXPECT_EQ(*ids.rbegin(), expected);
}

TEST_F(TesselTest, SuperAdminBlockCarriesAHashNeverThePassword)
{
    CConfigPack pack;
    // Far longer than the name field. The check below expects the first 63 characters, so a long
    // name is cut and still terminated, not refused.
    const std::string longName(300, 'n');
    ASSERT_TRUE(
        TESSEL_CreateSuperAdminUser(pack, longName.c_str(), "s3cret!", "a@b.c", "123", "desc"));
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetItemBlockInfoList(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    CExplainBlock reader(blocks.front());
    EXPECT_EQ(static_cast<int>(reader.GetItemHead().operatorType), CONFIGPACK_STRUCT::OPERATOR_ADD);
    EXPECT_EQ(static_cast<tuint64>(reader.GetItemHead().destination), 0u);
    const CONFIGPACK_STRUCT::_user_info* user = reader.GetNext<CONFIGPACK_STRUCT::_user_info>();
    ASSERT_NE(user, nullptr);
    // A null second result proves that the block holds exactly one user.
    EXPECT_EQ(reader.GetNext<CONFIGPACK_STRUCT::_user_info>(), nullptr);

    EXPECT_EQ(user->userLevel, CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN);
    EXPECT_NE(static_cast<tuint64>(user->userID), 0u);
    EXPECT_EQ(std::string(user->name), std::string(63, 'n'));
    EXPECT_STREQ(user->email, "a@b.c");
    EXPECT_STREQ(user->tel, "123");
    EXPECT_STREQ(user->description, "desc");
    // strnlen stops at the end of the field even if the terminator is missing.
    EXPECT_EQ(strnlen(user->password, sizeof(user->password)),
              static_cast<size_t>(TESSEL_PASSWORD_HASH_LEN));
    // Searches the whole record, not just the password field, for the seven characters of the
    // clear text.
    EXPECT_EQ(memmem(user, sizeof(*user), "s3cret!", 7), nullptr);
    EXPECT_TRUE(TESSEL_VerifyUserPassword("s3cret!", user->password));
    // One character short of the real password, so a match on a prefix would be caught.
    EXPECT_FALSE(TESSEL_VerifyUserPassword("s3cret", user->password));
}

TEST_F(TesselTest, SuperAdminRefusesMissingNameOrPassword)
{
    CConfigPack pack;
    EXPECT_FALSE(TESSEL_CreateSuperAdminUser(pack, "", "pw", "", "", ""));
    EXPECT_FALSE(TESSEL_CreateSuperAdminUser(pack, nullptr, "pw", "", "", ""));
    EXPECT_FALSE(TESSEL_CreateSuperAdminUser(pack, "admin", nullptr, "", "", ""));
    // All three refused calls used the same pack, and none of them may have written to it.
    EXPECT_EQ(pack.GetBlockBufLen(), 0u);
}

TEST_F(TesselTest, StoredPasswordFormMatchesOnlyItsPassword)
{
    char stored[64];
    ASSERT_TRUE(TESSEL_HashUserPassword("pass word", stored, sizeof(stored)));
    char again[64];
    ASSERT_TRUE(TESSEL_HashUserPassword("pass word", again, sizeof(again)));
    EXPECT_STRNE(stored, again) << "each hash has its own salt";

    std::string damaged = stored;
    // Picks a letter that differs from the one present, so the text changes whatever the hash was.
    damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == 'A' ? 'B' : 'A';
    std::string otherCount = stored;
    // Overwrites the six characters from index 5, where the stored text keeps its iteration count,
    // and leaves everything else alone.
    otherCount.replace(5, 6, "600001");

    struct Case
    {
        const char* name;
        std::string password;
        std::string stored;
        bool match;
    };
    // A stored value that is not in the hashed form never matches, even when it equals the
    // password given, as in the clear text case and the one where both are empty.
    const Case cases[] = {
        {"same password", "pass word", stored, true},
        {"second hash", "pass word", again, true},
        {"wrong password", "pass wort", stored, false},
        {"empty password", "", stored, false},
        {"clear text stored", "pass word", "pass word", false},
        {"empty stored", "", "", false},
        {"damaged key", "pass word", damaged, false},
        {"other iteration count", "pass word", otherCount, false},
        {"truncated", "pass word", std::string(stored).substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TESSEL_VerifyUserPassword(c.password.c_str(), c.stored.c_str()), c.match);
    }

    // 61 bytes are too few while the 64 used above are enough. The buffer starts as "x" so that
    // the empty string afterwards shows it was cleared on failure.
    char small[61] = "x";
    EXPECT_FALSE(TESSEL_HashUserPassword("pw", small, sizeof(small)));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(TESSEL_VerifyUserPassword(nullptr, stored));
}

TEST_F(TesselTest, LocalVirtualServerHangsUnderTheLocalNode)
{
    CConfigPack empty;
    // The local node is looked up in the pack itself, so an empty pack is refused and stays empty.
    EXPECT_FALSE(TESSEL_CreateLocalVirtualServer(empty, 9));
    EXPECT_EQ(empty.GetBlockBufLen(), 0u);

    CConfigPack pack;
    CONFIGPACK_STRUCT::_ncfg_transfer_info local;
    std::memset(&local, 0, sizeof(local));
    local.nodeID = 777;
    local.nodeType = 4609;
    pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_ncfg_transfer_info>(1, local),
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_TRANSFER_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
    // The same pack is refused with 8 and accepted with 9. The single storage block found below
    // shows that the refused call added none.
    EXPECT_FALSE(TESSEL_CreateLocalVirtualServer(pack, 8));
    ASSERT_TRUE(TESSEL_CreateLocalVirtualServer(pack, 9));

    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetItemBlockInfoList(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_STORAGE_INFO, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    CExplainBlock reader(blocks.front());
    const CONFIGPACK_STRUCT::_ncfg_storage_info* server =
        reader.GetNext<CONFIGPACK_STRUCT::_ncfg_storage_info>();
    ASSERT_NE(server, nullptr);
    // The server gets an id of its own, distinct from the local node's 777, while the two fields
    // checked next refer back to that node.
    EXPECT_NE(static_cast<tuint64>(server->nodeID), 0u);
    EXPECT_NE(static_cast<tuint64>(server->nodeID), 777u);
    EXPECT_EQ(static_cast<tuint64>(server->authNodeID), 777u);
    EXPECT_EQ(static_cast<tuint64>(server->pbDispServID), 777u);
    EXPECT_EQ(static_cast<tuint64>(server->fieldMask), 255u);
}

} // namespace
