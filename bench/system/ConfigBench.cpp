// config_bench: the configuration export and the import that the start-up runs for a pending
// request, with 1,000 recorders of 5 channels each (5,000 channels, 10 areas) in the database:
// file size, time (median of the runs) and the growth of the peak resident set in a fresh
// process, beside sqlite3's online backup (sqlite3_backup_*) of the same database file.
//
// The import figure is the start-up's import step: the whole check, the three files written
// beside their targets, the database cleared and filled in one transaction and the files moved
// into place. The rest of a start-up (login, load, views) is what startup_bench measures.
//
// Usage: config_bench [runs, 5 by default]
#include "config/CAppHelper.h"
#include "system/CExImportDataManager.h"

#include "Almanac.h"
#include "Belfry.h"
#include "BenchStats.h"
#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "Garnet.h"
#include "Tessel.h"
#include "Warden.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <algorithm>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// With these figures each area gets 100 recorders, because FillDatabase deals them out in turn.
const int kDevices = 1000;
const int kChannelsPerDevice = 5;
const int kAreas = 10;

// Finds the first line that starts with key and returns the number after it. The key has to carry
// its colon: atol skips the blanks that follow and stops at the unit, but it would give 0 if it
// met the colon first. A missing field also gives 0.
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix(key);
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atol(line.c_str() + prefix.size());
    return 0;
}

// The growth of the peak resident set while the work runs in a forked child.
long PeakGrowthKb(const std::function<void()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    // Text still buffered here would be copied into the child as well, and could come out twice if
    // the work flushes stdout.
    std::fflush(stdout);
    // If fork fails, pid is -1 and the parent's path below still gives -1: with no writer left,
    // read meets the end of the pipe at once.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The baseline is the current resident set and the end value the high-water mark, so
        // memory that the work frees before it returns still counts. For example, 40,000 at the
        // start and a peak of 52,000 give 12,000.
        const long before = StatusKb("VmRSS:");
        work();
        const long growth = StatusKb("VmHWM:") - before;
        if (write(fds[1], &growth, sizeof(growth)) != sizeof(growth))
            _exit(1);
        // The child has to end here. Returning would let it run the rest of main and remove the
        // temporary directory that the parent still uses. _exit also skips the exit handlers
        // inherited from the parent.
        _exit(0);
    }
    // The parent must give up its own write end, or read would wait forever when the child dies
    // without sending a result.
    close(fds[1]);
    long growth = -1;
    if (read(fds[0], &growth, sizeof(growth)) != sizeof(growth))
        growth = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return growth;
}

// Hands each pack it is notified of to the four modules, one after the other. main attaches it
// only around one Start and Stop of the database manager.
struct Loader : CSyncObserver<CConfigPack*>
{
    ~Loader() override { DetachFromAll(); }
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        GARNET_UpdateNodeInfo(pack);
        SCHE_UpdateInfo(pack);
        WARDEN_UpdateNodeInfo(pack);
        BELFRY_UpdateInfo(pack);
    }
};

// Builds the whole configuration in a local pack and stores it with a single call at the end, so a
// recorder that can't be created (result 0) ends the function before any recorder is stored.
bool FillDatabase(CDatabaseManager* db)
{
    if (!db->CreateDefaultInfo("admin", "Secret1"))
        return false;
    CConfigPack pack;
    std::vector<unsigned int> areas;
    for (int a = 0; a < kAreas; ++a)
        areas.push_back(TESSEL_CreateArea(pack, 0, ("Area " + std::to_string(a)).c_str()));
    for (int d = 0; d < kDevices; ++d) {
        const std::string name = "Recorder " + std::to_string(d);
        // Keeps the addresses distinct, with a last part of 1 to 250: recorder 249 gets 0 and 250
        // as its last two parts, recorder 250 gets 1 and 1, recorder 999 gets 3 and 250. The
        // scheme holds for up to 64,000 recorders.
        const std::string address = "10.0." + std::to_string(d / 250) + "." + std::to_string(d % 250 + 1);
        if (TESSEL_CreateDev(pack, areas[static_cast<size_t>(d % kAreas)], 0x102, name.c_str(), address.c_str(),
                             6036, "admin", "123456", 2, kChannelsPerDevice, 0, 0,
                             ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0) == 0)
            return false;
    }
    return db->UpdateDataToDataBase(&pack);
}

// The time covers opening and closing both databases as well as the copying.
double BackupMs(const std::string& from, const std::string& to)
{
    return bench::Ms([&] {
        sqlite3* source = nullptr;
        sqlite3* target = nullptr;
        sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open(to.c_str(), &target);
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (backup) {
            // A page count of -1 copies all remaining pages in one step. The backup must be
            // finished before the connections close, as sqlite3_close refuses a connection with an
            // unfinished backup.
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        sqlite3_close(target);
        sqlite3_close(source);
    });
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that isn't a number becomes 0 in atoi and is raised to 1, so there is always at least
    // one sample for the median.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The paths are redirected before any file is named or any module starts, so that the bench
    // works on the temporary directory, which is deleted when main returns.
    CAppHelper::SetApplicationDir(dir.path());
    TESSEL_SetExePath(dir.path().toUtf8().constData());
    const QString database = dir.filePath(QStringLiteral("SystemDb.db3"));
    QFile::copy(QDir(QStringLiteral(QV_APP_DIR)).filePath(QStringLiteral("SystemDb.db3")), database);
    // QFile::copy carries the permissions over, so a read-only template would otherwise give a
    // database that can't be filled.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    WriteFile(CExImportDataManager::SourceFilePath(CExImportDataManager::ITEM_APP_INI), "[history]\nlast=admin\n");
    WriteFile(CExImportDataManager::SourceFilePath(CExImportDataManager::ITEM_BASIC_CFG), "[SNAP_CONFIG]\nSnapNumber=5\n");

    GARNET_Initial(4609);
    SCHE_Initial();
    BELFRY_Initial(4609);
    WARDEN_Initial(4609);
    CDatabaseManager* db = CDatabaseManager::GetInstance();
    db->Initial(4609, database);
    if (!FillDatabase(db)) {
        std::fprintf(stderr, "the database could not be filled\n");
        return 1;
    }
    Loader loader;
    // Attached before Start, so that no pack delivered during the load is missed, and detached
    // only after Stop.
    db->AddObserver(&loader);
    db->Start();
    db->Stop();
    db->DeleteObserver(&loader);

    const QString file = dir.filePath(QStringLiteral("config.dat"));
    std::vector<double> exports;
    std::vector<double> imports;
    std::vector<double> backups;
    int exportCode = 0;
    int importCode = 0;
    for (int i = 0; i < runs; ++i) {
        exports.push_back(bench::Ms([&] { exportCode = CExImportDataManager().ExportData(file); }));
        // Reads the file that the export of the same round has just written, so the two can't
        // change places.
        imports.push_back(bench::Ms([&] { importCode = CExImportDataManager().ImportData(file); }));
        const std::string copy = dir.filePath(QStringLiteral("backup.db3")).toStdString();
        // Removed outside the timed part, so every backup writes a new file instead of overwriting
        // the previous copy.
        QFile::remove(QString::fromStdString(copy));
        backups.push_back(BackupMs(database.toStdString(), copy));
    }
    if (exportCode != CExImportDataManager::EXPORT_SUCCESS || importCode != CExImportDataManager::IMPORT_SUCCESS) {
        std::fprintf(stderr, "export %d, import %d\n", exportCode, importCode);
        return 1;
    }
    // The children have their own memory but share the files on disk: this export rewrites the
    // file that the import child then reads, and that import works on the same database as the
    // runs above.
    const long exportKb = PeakGrowthKb([&] { CExImportDataManager().ExportData(file); });
    const long importKb = PeakGrowthKb([&] { CExImportDataManager().ImportData(file); });
    const long backupKb = PeakGrowthKb([&] {
        BackupMs(database.toStdString(), dir.filePath(QStringLiteral("backup2.db3")).toStdString());
    });

    std::printf("%d devices, %d channels; median of %d runs\n", kDevices, kDevices * kChannelsPerDevice, runs);
    std::printf("%-34s %12s %10s %14s\n", "", "size (KiB)", "ms", "peak +KiB");
    // Sizes are whole KiB, rounded down: 2,047 bytes print as 1. The import row has no size, since
    // it reads this same file.
    std::printf("%-34s %12lld %10.1f %14ld\n", "export (ExportData)",
                static_cast<long long>(QFileInfo(file).size() / 1024), bench::Median(exports), exportKb);
    std::printf("%-34s %12s %10.1f %14ld\n", "import at start-up (ImportData)", "", bench::Median(imports),
                importKb);
    std::printf("%-34s %12lld %10.1f %14ld\n", "reference: sqlite3 online backup",
                static_cast<long long>(QFileInfo(database).size() / 1024), bench::Median(backups), backupKb);
    return 0;
}
