// database_bench: the start-up load of 100, 1,000 and 5,000 channels on 4-channel devices and
// of 1,000 devices with 16 and 64 channels each (time until the loaded pack reaches the
// observers, and peak memory, in a fresh process per measurement) beside a plain sqlite3
// SELECT of the same rows, and the write of a 10,000-record pack beside plain sqlite3 inserting
// the same rows in one transaction. The load's target: at most 2 times the plain SELECT.
#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "NodeConfigStruct.h"
#include "Tessel.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Odd, so that Median has a true middle: of 15 sorted samples it picks index 7, with seven on
// either side.
const int kRepeats = 15;
const int kPackRecords = 10000;

struct Sample
{
    // -1 marks a run that failed or sent nothing back.
    double ms;
    long peakKb; // growth of the peak resident set during the measured work
};

// Reads the VmHWM line, the peak resident set in kB. Freeing memory does not lower it, so a growth
// is meaningful only in a process that has not peaked higher before. Returns 0 if the line is
// absent.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

double Ms(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
        .count();
}

// The measured works, by the name a child process is given.
struct Work
{
    const char* name;
    Sample (*run)(const std::string&);
};
// Declared ahead because InChild looks works up in the table, while the table needs the functions
// defined further down.
const std::vector<Work>& Works();

// Runs the work in a new process started from this program's file, so that every measurement
// starts as the program does: a fresh heap and a fresh peak, nothing shared with the parent.
Sample InChild(Sample (*work)(const std::string&), const std::string& path)
{
    // A function pointer means nothing after an exec, so the work travels as its name. A function
    // missing from Works() ends the bench here with exit code 1.
    const char* name = nullptr;
    for (const Work& w : Works())
        if (w.run == work)
            name = w.name;
    int fds[2];
    if (!name || pipe(fds) != 0)
        std::exit(1);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // From here to _exit is the child. Its standard output becomes the pipe, so a work must
        // print nothing there: the parent takes the first bytes as the Sample. Messages go to
        // stderr.
        close(fds[0]);
        if (dup2(fds[1], STDOUT_FILENO) < 0)
            _exit(2);
        execl("/proc/self/exe", "database_bench", "--child", name, path.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(127);
    }
    // The parent must drop its own write end; otherwise the read below would wait forever for a
    // child that dies without writing.
    close(fds[1]);
    Sample s = {-1, -1};
    // The raw struct can cross the pipe because both ends run the same executable and so share its
    // layout.
    if (read(fds[0], &s, sizeof(s)) != static_cast<ssize_t>(sizeof(s)))
        s = {-1, -1};
    close(fds[0]);
    // Reaps the child and keeps measurements from overlapping, since the next one starts only
    // after this process has ended.
    waitpid(pid, nullptr, 0);
    return s;
}

// The child's side: runs the named work and writes its sample to the standard output.
int RunChild(const char* name, const std::string& path)
{
    // Repeats the call main makes, because the exec gave this process fresh memory. For
    // "/tmp/x/load.db3" the directory passed is "/tmp/x".
    TESSEL_SetExePath(path.substr(0, path.rfind('/')).c_str());
    for (const Work& w : Works())
        if (std::strcmp(w.name, name) == 0) {
            const Sample s = w.run(path);
            return write(STDOUT_FILENO, &s, sizeof(s)) == static_cast<ssize_t>(sizeof(s)) ? 0 : 2;
        }
    return 1;
}

// Needs at least one sample. Sorting is by time alone, so the returned peak belongs to the run
// with the median time and is not itself a median of the peaks.
Sample Median(std::vector<Sample> samples)
{
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    return samples[samples.size() / 2];
}

// Ends the whole process on an error. In a child nothing has been written by then, so the parent
// records a sample of -1.
void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
        std::exit(1);
    }
}

// Adds the rows to a database whose tables already exist. Devices and channels draw their ids from
// one counter: with 4 channels each, the first device gets 1, its channels 2 to 5, and the second
// device 6.
void Fill(const std::string& path, int devices, int channels)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // One transaction for all rows; without it every insert would be a commit of its own.
    Exec(db, "BEGIN");
    sqlite3_stmt* dev = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO T_DEVICE_NODE VALUES (?, '192.168.1.10', 6036, ?, ?, 'admin', "
                       "'pw', 257, 4, 1)",
                       -1, &dev, nullptr);
    sqlite3_stmt* chl = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO T_DEVICE_CHLS_INFO VALUES (?, ?, ?, 2, ?, 1, 2, 1, 2)", -1,
                       &chl, nullptr);
    int nextId = 1;
    for (int d = 0; d < devices; ++d) {
        const int deviceId = nextId++;
        const std::string name = "recorder " + std::to_string(d);
        sqlite3_bind_int(dev, 1, deviceId);
        // SQLITE_TRANSIENT makes sqlite take its own copy, so the string may go away after the
        // call.
        sqlite3_bind_text(dev, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(dev, 3, channels);
        sqlite3_step(dev);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(dev);
        for (int c = 0; c < channels; ++c) {
            const std::string chName = name + " camera " + std::to_string(c + 1);
            sqlite3_bind_int(chl, 1, nextId++);
            sqlite3_bind_int(chl, 2, c + 1);
            sqlite3_bind_int(chl, 3, deviceId);
            // Parameter 4 is the fifth column, because the literal 2 before it in the statement
            // takes no parameter.
            sqlite3_bind_text(chl, 4, chName.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(chl);
            sqlite3_reset(chl);
        }
    }
    // Both statements must be finalized before sqlite3_close, which refuses to close a connection
    // that still has some.
    sqlite3_finalize(dev);
    sqlite3_finalize(chl);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

class CCountingObserver : public CSyncObserver<CConfigPack*>
{
public:
    // Detaches while the object is still complete; once the base destructor runs, this Update
    // override is gone.
    ~CCountingObserver() override { DetachFromAll(); }
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        m_bytes = pack->GetBlockBufLen();
        m_loaded = std::chrono::steady_clock::now();
    }
    // Doubles as the sign that a pack arrived: while it is 0, ManagerLoad times the whole Start
    // call instead.
    tuint32 m_bytes = 0;
    std::chrono::steady_clock::time_point m_loaded;
};

// The measured functions stay out of line, so that a profiler can single them out
// (valgrind --tool=callgrind --toggle-collect='*ManagerLoad*').
__attribute__((noinline)) Sample ManagerLoad(const std::string& path)
{
    CDatabaseManager manager;
    manager.Initial(4609, QString::fromStdString(path));
    CCountingObserver observer;
    // Attached before Start, so that the pack of the load finds the observer in place.
    manager.AddObserver(&observer);
    // Taken after Initial, so that the set-up does not count towards the growth.
    const long before = PeakKb();
    const auto start = std::chrono::steady_clock::now();
    manager.Start();
    // The load ends when its pack reaches the observers; Start then only starts the worker.
    const double ms =
        observer.m_bytes != 0
            ? std::chrono::duration<double, std::milli>(observer.m_loaded - start).count()
            : Ms(start);
    const long after = PeakKb();
    manager.Stop();
    manager.DeleteObserver(&observer);
    return {ms, after - before};
}

// The same rows read with plain sqlite3: every column of every row, texts copied out.
__attribute__((noinline)) Sample PlainSelect(const std::string& path)
{
    const long before = PeakKb();
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Totals the text lengths, so the values read are used and an empty result shows up below.
    size_t bytes = 0;
    for (const char* sql : {"SELECT * FROM T_DEVICE_NODE", "SELECT * FROM T_DEVICE_CHLS_INFO"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_data_count(st); ++i) {
                // Integer columns are converted to text as well; a NULL column yields a null
                // pointer and adds nothing.
                const unsigned char* text = sqlite3_column_text(st, i);
                bytes += text ? std::strlen(reinterpret_cast<const char*>(text)) : 0;
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    const double ms = Ms(start);
    if (bytes == 0)
        std::fprintf(stderr, "nothing read\n");
    return {ms, PeakKb() - before};
}

// Builds kPackRecords channels, all on device 1, with ids from 1. The caller owns the pack and
// must delete it.
CConfigPack* ChannelPack(CONFIGPACK_STRUCT::OPERATOR_TYPE op)
{
    std::list<CONFIGPACK_STRUCT::_ncfg_device_ch_info> channels;
    for (int i = 0; i < kPackRecords; ++i) {
        CONFIGPACK_STRUCT::_ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof(c));
        c.nodeID = static_cast<tuint64>(i + 1);
        c.devID = 1;
        // Channel numbers run from 1 to 64 and start over: i = 63 gives 64, i = 64 gives 1.
        c.channelNum = static_cast<tuint64>(i % 64 + 1);
        std::snprintf(c.name, sizeof(c.name), "camera %d", i + 1);
        c.streamCount = 2;
        channels.push_back(c);
    }
    CConfigPack* pack = new CConfigPack;
    pack->AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, op, 0);
    return pack;
}

// Times UpdateDataToDataBase alone, called directly without Start; building the pack stays outside
// the clock. The peak is not measured and is reported as 0.
Sample ManagerWrite(const std::string& path)
{
    CDatabaseManager manager;
    manager.Initial(4609, QString::fromStdString(path));
    CConfigPack* pack = ChannelPack(CONFIGPACK_STRUCT::OPERATOR_ADD);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = manager.UpdateDataToDataBase(pack);
    const double ms = Ms(start);
    delete pack;
    return {ok ? ms : -1, 0};
}

Sample ManagerModify(const std::string& path)
{
    CDatabaseManager manager;
    manager.Initial(4609, QString::fromStdString(path));
    // Writes the same ids first, untimed, so that the modify pack meets existing rows.
    CConfigPack* add = ChannelPack(CONFIGPACK_STRUCT::OPERATOR_ADD);
    manager.UpdateDataToDataBase(add);
    delete add;
    CConfigPack* pack = ChannelPack(CONFIGPACK_STRUCT::OPERATOR_MODIFY);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = manager.UpdateDataToDataBase(pack);
    const double ms = Ms(start);
    delete pack;
    return {ok ? ms : -1, 0};
}

Sample PlainInsert(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Exec(db, "PRAGMA journal_mode = WAL");
    Exec(db, "PRAGMA synchronous = NORMAL");
    // Takes the write lock at once instead of at the first insert.
    Exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO T_DEVICE_CHLS_INFO VALUES (?, ?, ?, 2, ?, 0, 0, 0, 0)", -1,
                       &st, nullptr);
    for (int i = 0; i < kPackRecords; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), "camera %d", i + 1);
        sqlite3_bind_int(st, 1, i + 1);
        sqlite3_bind_int(st, 2, i % 64 + 1);
        sqlite3_bind_int(st, 3, 1);
        sqlite3_bind_text(st, 4, name, -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return {Ms(start), 0};
}

const std::vector<Work>& Works()
{
    // A new work must be listed here under a unique name, or InChild cannot start it.
    static const std::vector<Work> works = {{"load", ManagerLoad},
                                            {"select", PlainSelect},
                                            {"write", ManagerWrite},
                                            {"modify", ManagerModify},
                                            {"insert", PlainInsert}};
    return works;
}

std::string FreshCopy(const std::string& dir, const std::string& name)
{
    const std::string path = dir + "/" + name;
    // QV_APP_DIR is a string literal that the compiler joins with its neighbours. cp overwrites an
    // earlier copy of the same name.
    const std::string command = "cp '" QV_APP_DIR "/SystemDb.db3' '" + path + "'";
    if (std::system(command.c_str()) != 0)
        std::exit(1);
    return path;
}

// With freshEachTime each run gets its own copy, w0.db3 to w14.db3, made before the child starts
// and so not timed; path is then ignored.
Sample Measure(Sample (*work)(const std::string&), const std::string& dir, bool freshEachTime,
               const std::string& path)
{
    std::vector<Sample> samples;
    for (int i = 0; i < kRepeats; ++i)
        samples.push_back(
            InChild(work, freshEachTime ? FreshCopy(dir, "w" + std::to_string(i) + ".db3") : path));
    return Median(samples);
}

} // namespace

// Without arguments: every size and the pack writes. With "devices channels": that one load
// size only (for profiling). "--child work path" is how the bench runs one measurement.
int main(int argc, char** argv)
{
    // Must come before the temporary directory is made, or every child would leave one behind.
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argv[2], argv[3]);

    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/database_benchXXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string dir = pattern;
    TESSEL_SetExePath(dir.c_str());

    std::printf("Start-up load (median of %d in turns, each in a fresh process)\n", kRepeats);
    std::printf("%8s %9s %8s | %12s %14s | %12s %14s | %6s\n", "devices", "channels", "rows",
                "manager ms", "manager peak", "sqlite3 ms", "sqlite3 peak", "ratio");
    std::vector<std::pair<int, int>> sizes;
    if (argc == 3)
        sizes.emplace_back(std::atoi(argv[1]), std::atoi(argv[2]));
    else
        sizes = {{25, 4}, {250, 4}, {1250, 4}, {1000, 16}, {1000, 64}};
    for (const std::pair<int, int>& size : sizes) {
        const int devices = size.first, channels = size.second;
        {
            // Filled once per size; all 30 runs of that size then read this one file.
            const std::string path = FreshCopy(dir, "load.db3");
            Fill(path, devices, channels);
            // Taken in turns, so a change of the machine's load touches both alike.
            std::vector<Sample> managerSamples, plainSamples;
            for (int i = 0; i < kRepeats; ++i) {
                managerSamples.push_back(InChild(ManagerLoad, path));
                plainSamples.push_back(InChild(PlainSelect, path));
            }
            const Sample manager = Median(managerSamples);
            const Sample plain = Median(plainSamples);
            // Rows count devices and channels together: 25 devices of 4 channels make 125. The
            // ratio prints as 0.0 when the plain time is not positive, as after a failed run.
            std::printf("%8d %9d %8d | %12.2f %11ld kB | %12.2f %11ld kB | %5.1fx\n", devices,
                        devices * channels, devices + devices * channels, manager.ms,
                        manager.peakKb, plain.ms, plain.peakKb,
                        plain.ms > 0 ? manager.ms / plain.ms : 0.0);
        }
    }

    if (argc == 3) {
        std::system(("rm -rf '" + dir + "'").c_str());
        return 0;
    }

    std::printf("\nWrite of a %d-record pack (median of %d)\n", kPackRecords, kRepeats);
    const Sample add = Measure(ManagerWrite, dir, true, "");
    const Sample modify = Measure(ManagerModify, dir, true, "");
    const Sample plain = Measure(PlainInsert, dir, true, "");
    // Records per second from milliseconds: 10,000 records in 50 ms give 200,000.
    std::printf("  manager, add pack:     %9.2f ms  %9.0f records/s\n", add.ms,
                kPackRecords * 1000.0 / add.ms);
    std::printf("  manager, modify pack:  %9.2f ms  %9.0f records/s\n", modify.ms,
                kPackRecords * 1000.0 / modify.ms);
    std::printf("  sqlite3, one prepared insert in one transaction: %9.2f ms  %9.0f records/s\n",
                plain.ms, kPackRecords * 1000.0 / plain.ms);

    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
