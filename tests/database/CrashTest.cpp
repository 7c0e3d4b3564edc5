// A writer killed in the middle of a large pack leaves an intact file holding the old or the
// new state, never a mix.
#include "CDatabaseManager.h"
#include "DbTestSupport.h"
#include "KompexSQLiteDatabase.h"
#include "KompexSQLiteException.h"
#include "KompexSQLiteStatement.h"

#include <chrono>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace CONFIGPACK_STRUCT;

namespace {

const int kChannels = 4000;

// Replaces every channel with kChannels channels named after the generation.
CConfigPack* GenerationPack(int generation)
{
    CConfigPack* pack = new CConfigPack;
    std::list<_ncfg_device_ch_info> channels;
    for (int i = 0; i < kChannels; ++i) {
        auto c = Zeroed<_ncfg_device_ch_info>();
        c.nodeID = static_cast<tuint64>(i + 1);
        c.devID = 1;
        SET_TEXT(c.name, "generation " + std::to_string(generation));
        channels.push_back(c);
    }
    AddBlock(*pack, 514, OPERATOR_DELETE, std::list<_ncfg_device_ch_info>(channels));
    AddBlock(*pack, 514, OPERATOR_ADD, channels);
    return pack;
}

// True while another connection holds the write lock, that is while a pack is being written.
bool WriterInsideAPack(const std::string& path)
{
    Kompex::SQLiteDatabase db;
    db.Open(path, SQLITE_OPEN_READWRITE, nullptr);
    db.SetBusyTimeout(0);
    Kompex::SQLiteStatement probe(&db);
    try {
        probe.SqlStatement("BEGIN IMMEDIATE");
    } catch (const Kompex::SQLiteException&) {
        return true;
    }
    probe.SqlStatement("ROLLBACK");
    return false;
}

TEST_F(DbTest, KilledWriterLeavesTheOldOrTheNewState)
{
    {
        CDatabaseManager manager;
        manager.Initial(4609, QString::fromStdString(m_strDbPath));
        std::unique_ptr<CConfigPack> first(GenerationPack(0));
        ASSERT_TRUE(manager.UpdateDataToDataBase(first.get()));
    }

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            CDatabaseManager manager;
            manager.Initial(4609, QString::fromStdString(m_strDbPath));
            for (int generation = round * 100;; ++generation) {
                CConfigPack* pack = GenerationPack(generation);
                if (write(ready[1], "w", 1) != 1)
                    _exit(3);
                manager.UpdateDataToDataBase(pack);
                delete pack;
            }
        }
        close(ready[1]);
        char byte;
        // Once the second pack is on its way, kill the writer without warning as soon as it
        // holds the write lock, that is in the middle of the pack's transaction.
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        // Looked for until found (a minute at most, against hanging).
        bool inside = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(inside = WriterInsideAPack(m_strDbPath)) && std::chrono::steady_clock::now() < deadline)
            usleep(100);
        kill(child, SIGKILL);
        EXPECT_TRUE(inside);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        EXPECT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(One("PRAGMA integrity_check;"), "ok");
        const std::vector<std::string> state =
            Rows("SELECT CHANNEL_NAME, COUNT(*) FROM T_DEVICE_CHLS_INFO GROUP BY CHANNEL_NAME;");
        ASSERT_EQ(state.size(), 1u) << "a mix of two packs";
        EXPECT_EQ(state[0].substr(state[0].find('|') + 1), std::to_string(kChannels));
        EXPECT_EQ(state[0].compare(0, 11, "generation "), 0);
    }
    // The file is still usable by the manager.
    CDatabaseManager manager;
    manager.Initial(4609, QString::fromStdString(m_strDbPath));
    std::unique_ptr<CConfigPack> last(GenerationPack(7));
    EXPECT_TRUE(manager.UpdateDataToDataBase(last.get()));
    EXPECT_EQ(Rows("SELECT DISTINCT CHANNEL_NAME FROM T_DEVICE_CHLS_INFO;"),
              std::vector<std::string>{"generation 7"});
}

} // namespace
