// Prints, for the log store at 100,000 and 1,000,000 records:
//  - single-thread write rate while filling;
//  - writes per second and p99 write latency with 256 devices x 4 alarm types flapping on
//    4 threads while the GUI thread runs one-week searches;
//  - a one-week search (what the page waits for before showing its first page) and the
//    export's rows per second, each beside a plain sqlite3 SELECT of the same rows.
#include "BenchStats.h"

#include "system/WriteLogThread.h"

#include "Ledger.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Time of the first filled record. Fill puts record i at kBase + i, so the searches can work out
// which times hold records.
const unsigned int kBase = 1700000000;
const unsigned int kWeek = 604800;

// Operation records one second apart, so a week of them is 604,800 rows.
void Fill(unsigned int from, unsigned int to)
{
    // The upper bound is exclusive, so successive calls can continue where the last one stopped.
    // Record 5, for example, gets type 0x802, node 1005 and time kBase + 5.
    for (unsigned int i = from; i < to; ++i)
        LOG_AddOperateLogRecord(0x801 + (i % 2), 1 + i % 3, "bench", 4609, 1000 + i % 64, 1,
                                kBase + i);
}

// The same week read with plain sqlite3, every column stepped.
double PlainSelectMs(const QString& path, unsigned int start, unsigned int end, size_t& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT type, time, app_node_type, node_id, success, user_id, node_type,"
                       " user_name FROM log_record WHERE time BETWEEN ?1 AND ?2", -1, &s, nullptr);
    rows = 0;
    // Opening and preparing stay outside the timing, which covers binding and stepping only.
    const double ms = bench::Ms([&] {
        // Bound as 64-bit because the export passes 0xFFFFFFFE as the end, which does not fit a
        // signed 32-bit integer. BETWEEN includes both ends.
        sqlite3_bind_int64(s, 1, start);
        sqlite3_bind_int64(s, 2, end);
        while (sqlite3_step(s) == SQLITE_ROW) {
            // SQLite decodes a column when it is asked for, so each is fetched although the value
            // is dropped. The first seven are read as integers, user_name as text.
            for (int c = 0; c < 7; ++c)
                (void)sqlite3_column_int64(s, c);
            (void)sqlite3_column_text(s, 7);
            ++rows;
        }
    });
    sqlite3_finalize(s);
    sqlite3_close(db);
    return ms;
}

// Four writers run until the calling thread has spent the given time searching, then their
// latencies are merged.
void Flapping(unsigned int seconds)
{
    std::atomic<bool> stop(false);
    // One vector per thread, so the writers need no lock around push_back; they are read only
    // after the joins.
    std::vector<std::vector<double>> latencies(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            unsigned int n = 0;
            while (!stop) {
                const unsigned int device = n % 256;
                // Threads 0 to 2 keep to one code each, 0x40, 0x80 and 0x100, while thread 3
                // switches between 0x40001 and 0x40002 on successive writes.
                const unsigned int code = (t == 3) ? (n % 2 ? 0x40001 : 0x40002) : (0x40u << t);
                const auto start = Clock::now();
                LOG_AddAlarmLogRecord(code, 5000 + device, code >= 0x40000 ? 0x101 : 129);
                latencies[t].push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                ++n;
            }
        });
    }
    unsigned int searches = 0;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    // The deadline is checked between searches, so a search that has begun is finished first.
    while (Clock::now() < until) {
        std::list<ULMO_LOG_DEF::_alarm_log_info> rows;
        LOG_QueryRecord(0x1FFF0, kBase, kBase + kWeek, 0, rows);
        ++searches;
    }
    stop = true;
    for (auto& t : threads)
        t.join();
    std::vector<double> all;
    for (const auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // Index of the 99th percentile in the sorted list: with 1,000 samples it is 990, leaving nine
    // larger or equal values after it. No samples give 0.
    const double p99 = all.empty() ? 0 : all[all.size() * 99 / 100];
    std::printf("  flapping 256 devices x 4 types on 4 threads, %u one-week searches meanwhile: "
                "%.0f writes/s, p99 %.1f us\n",
                searches, all.size() / double(seconds), p99);
}

void Measure(const QString& dir, unsigned int records)
{
    // Last second that holds a filled record, at most a week in: 100,000 records end at kBase +
    // 99,999, and 1,000,000 are cut to 604,800 seconds.
    const unsigned int end = kBase + std::min(records, kWeek) - 1;
    std::list<ULMO_LOG_DEF::_alarm_log_info> rows;
    const double searchMs = bench::Ms([&] { LOG_QueryRecord(0x1FFF0, kBase, end, 0, rows); });
    size_t plainRows = 0;
    const double plainMs = PlainSelectMs(dir + "/SystemLog.dat", kBase, end, plainRows);
    std::printf("  one-week search: %zu rows in %.0f ms (plain sqlite3 SELECT: %zu rows in "
                "%.0f ms)\n",
                rows.size(), searchMs, plainRows, plainMs);

    std::list<ULMO_LOG_DEF::_alarm_log_info> all;
    LOG_QueryRecord(0x1FFF0, 0, 0xFFFFFFFEu, 0, all);
    // Taken before the list is moved into the writer, as a moved-from list has no dependable size.
    const size_t count = all.size();
    WriteLogThread writer(dir + "/export.txt", "header\t\n", std::move(all), {});
    const double exportMs = bench::Ms([&] {
        writer.start();
        writer.wait();
    });
    size_t allRows = 0;
    const double plainAllMs = PlainSelectMs(dir + "/SystemLog.dat", 0, 0xFFFFFFFEu, allRows);
    std::printf("  export: %zu rows at %.0f rows/s (plain sqlite3 SELECT of them: %.0f rows/s)\n",
                count, count / (exportMs / 1000.0), allRows / (plainAllMs / 1000.0));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the store is opened and destroyed after LOG_Quit, so the database files are
    // removed only once the store has been shut down.
    QTemporaryDir dir;
    const QString path = dir.path();
    if (!LOG_Initial((path + "/SystemLog.dat").toUtf8().constData(),
                     (path + "/AbnormalLog.dat").toUtf8().constData(), 4609)) {
        std::fprintf(stderr, "cannot open the store in %s\n", qPrintable(path));
        return 1;
    }
    // The store grows from one size to the next: the second pass adds records 100,000 to 999,999,
    // and its rate is worked out from those 900,000 alone.
    unsigned int filled = 0;
    for (unsigned int target : {100000u, 1000000u}) {
        const double ms = bench::Ms([&] { Fill(filled, target); });
        std::printf("%u records (filled %u at %.0f writes/s on one thread)\n", target,
                    target - filled, (target - filled) / (ms / 1000.0));
        filled = target;
        Measure(path, target);
        // Runs after Measure, so its alarm writes do not compete with the search and export timed
        // for this size.
        Flapping(5);
    }
    LOG_Quit();
    return 0;
}
