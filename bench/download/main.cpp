// download_bench: downloads of recordings to AVI files, through the program's backup panel,
// beside the media library's own recorder. A simulated recorder (in this process) keeps the
// default recordings on 8 channels; its backups are not paced, so a download runs as fast as
// the client takes the frames and writes them.
//
// Per scenario (1, 4 and 8 downloads at once, one per channel, the same range each): the
// panel's StartDownload for each channel with the download task list open, until every
// download has ended (its end handled on the user-interface thread), into a folder on tmpfs;
// the MB/s are the bytes of the AVI files written over that time. Beside it, in the same run,
// as many media library ports recording the same frames (captured from the program's
// playback stream controller in a warm-up download), fed as fast as they take them until their
// write callbacks report the end marker: each port from a thread of its own, and all of them
// from one thread a frame of each in turn (the program gets every download of a device on
// that device's one connection). Each figure is the median of the rounds. While
// the program downloads, a probe posted every 5 ms measures the user-interface thread's event
// latency (p99 over the rounds). Memory after every round (resident and anonymous, as the
// program leaves it once its downloads have ended), after the warm-up and at the end.
//
// Then long downloads, one at a time, of channel 0 from midnight for 1 hour, 6 hours and the
// whole day: memory sampled every 20 ms while each runs (its peak above what the process held
// before it) and once it has ended. A download should hold a bounded amount of memory
// whatever its length and give it back when it ends.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" download_bench [--seconds S] [--rounds R]
//       [--long H] [--folder DIR]
// S: record seconds per download (300); R: rounds per scenario (3); H: hours of the longest
// download (24, 0: none); DIR: where the files go (a tmpfs folder by default; a disk folder
// makes the writer the slower end, as on most machines). Without DISPLAY the windows are
// offscreen.
#include "CHeapTrim.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CBackupOpHelper.h"
#include "playback/CBackupStreamManage.h"
#include "playback/CQlu_BackupStream.h"
#include "playback/DownLoadTaskDlg.h"
#include "playback/DownloadTipsLabel.h"
#include "playback/PBBackupByTime.h"
#include "LiveTestSupport.h"
#include "PlaybackTestSupport.h"

#include "BenchStats.h"

#include "CSimDevice.h"
#include "CStreamCaptureObserver.h"
#include "Courier.h"
#include "Lexa.h"
#include "Vesko.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const unsigned long long kDay = 1614816000ULL; // a past UTC day; manual recording 00:00-01:00
const unsigned int kRecorder = 1000;
const int kChannels = 8;
const int kScenarios[] = {1, 4, 8};
const unsigned int kAllTypes = 0xFFFF;

unsigned int Channel(int index)
{
    return kRecorder + 1 + static_cast<unsigned int>(index);
}

// After freed heap memory went back to the system: what is held, not what the allocator keeps.
double ResidentMiB()
{
    malloc_trim(0);
    return bench::ResidentMiB();
}

// The process's resident and anonymous memory as it is (no trim here), MiB.
struct Memory {
    double resident = 0;
    double anonymous = 0;
};

Memory MemoryNow()
{
    Memory m;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return m;
    char line[256];
    while (std::fgets(line, sizeof(line), status)) {
        unsigned long kb = 0;
        if (std::sscanf(line, "VmRSS: %lu kB", &kb) == 1)
            m.resident = static_cast<double>(kb) / 1024.0;
        else if (std::sscanf(line, "RssAnon: %lu kB", &kb) == 1)
            m.anonymous = static_cast<double>(kb) / 1024.0;
    }
    std::fclose(status);
    return m;
}

// Memory once the program's own heap trims (after closed players and ended downloads) are done.
Memory MemorySettled()
{
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while ((CHeapTrim::Busy() || waited.elapsed() < 200) && waited.elapsed() < 5000);
    return MemoryNow();
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Bytes of the AVI files in the folder.
double AviBytes(const QString& folder)
{
    double bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.avi")}, QDir::Files))
        bytes += static_cast<double>(file.size());
    return bytes;
}

void Empty(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}

// The frames each relayed playback stream carried, in order, until its end.
class CFrameCapture : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int stream, const char* data, unsigned long length, unsigned int) override
    {
        if (!data)
            return;
        std::lock_guard<std::mutex> guard(m_lock);
        m_frames[stream].emplace_back(data, data + length);
    }
    std::vector<std::vector<std::vector<char>>> Streams()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::vector<std::vector<char>>> streams;
        for (auto& s : m_frames)
            streams.push_back(std::move(s.second));
        m_frames.clear();
        return streams;
    }

private:
    std::mutex m_lock;
    std::map<unsigned int, std::vector<std::vector<char>>> m_frames;
};

// One media library port recording a captured stream to AVI files, fed as fast as the port
// takes the frames, then the end marker; ended once the write callback has reported the
// marker written (all frames before it are then in the file).
class CReferenceRecording
{
public:
    explicit CReferenceRecording(const QString& basePath)
    {
        if (!VESKO_CreatePort(m_port))
            return;
        VESKO_StartDataRecord(m_port, basePath.toUtf8().constData(), 0);
        VESKO_SetWriteFileCBFun(m_port, &CReferenceRecording::Written, this);
    }
    ~CReferenceRecording()
    {
        if (m_port != -1) {
            VESKO_StopDataRecord(m_port);
            VESKO_DestroyPort(m_port);
        }
    }
    bool Valid() const { return m_port != -1; }

    void Input(const std::vector<char>& frame)
    {
        Input(reinterpret_cast<const unsigned char*>(frame.data()), static_cast<int>(frame.size()));
    }
    void InputEnd()
    {
        const std::vector<unsigned char> marker = CQlu_BackupStream::EndMarker();
        Input(marker.data(), static_cast<int>(marker.size()));
    }
    bool WaitEnded()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_ended.wait_for(lock, std::chrono::minutes(5), [this] { return m_bEnded; });
    }

private:
    void Input(const unsigned char* data, int length)
    {
        while (!VESKO_InputData(m_port, data, length))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    static void Written(int, const FRAME_TYPE& frame, const std::uint64_t&, void* user)
    {
        if (frame.pData || frame.iLength > 0)
            return;
        auto* self = static_cast<CReferenceRecording*>(user);
        std::lock_guard<std::mutex> guard(self->m_lock);
        self->m_bEnded = true;
        self->m_ended.notify_all();
    }

    int m_port = -1;
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_bEnded = false;
};

// The reference recordings of the streams, each fed from a thread of its own, or all from one
// thread a frame of each in turn (as one device connection delivers them to the program).
bool RecordReference(const std::vector<const std::vector<std::vector<char>>*>& streams, const QString& folder,
                     bool oneThread)
{
    std::vector<std::unique_ptr<CReferenceRecording>> recordings;
    for (size_t i = 0; i < streams.size(); ++i) {
        recordings.emplace_back(new CReferenceRecording(QDir(folder).filePath(QStringLiteral("reference_%1").arg(i))));
        if (!recordings.back()->Valid())
            return false;
    }
    if (oneThread) {
        size_t longest = 0;
        for (const auto* frames : streams)
            longest = std::max(longest, frames->size());
        for (size_t k = 0; k < longest; ++k)
            for (size_t i = 0; i < streams.size(); ++i)
                if (k < streams[i]->size())
                    recordings[i]->Input((*streams[i])[k]);
        for (auto& recording : recordings)
            recording->InputEnd();
    } else {
        std::vector<std::thread> feeders;
        for (size_t i = 0; i < streams.size(); ++i)
            feeders.emplace_back([&, i] {
                for (const std::vector<char>& frame : *streams[i])
                    recordings[i]->Input(frame);
                recordings[i]->InputEnd();
            });
        for (std::thread& feeder : feeders)
            feeder.join();
    }
    bool ended = true;
    for (auto& recording : recordings)
        ended = recording->WaitEnded() && ended;
    return ended;
}

// The user-interface thread's event latency: every 5 ms an event posted, timed to its delivery.
class CLatencyProbe
{
public:
    CLatencyProbe()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QElapsedTimer posted;
            posted.start();
            QTimer::singleShot(0, [this, posted] {
                if (m_timer.isActive())
                    m_values.push_back(static_cast<double>(posted.nsecsElapsed()) / 1e6);
            });
        });
    }
    void Start() { m_timer.start(); }
    void Stop() { m_timer.stop(); }
    const std::vector<double>& Values() const { return m_values; }

private:
    QTimer m_timer;
    std::vector<double> m_values;
};

struct Round {
    Memory after; // once the round's downloads have ended
    double clientMBs = 0;
    double referenceMBs = 0;
    double clientBytes = 0;
    int rows = 0; // most rows the task list showed
    double oneThreadMBs = 0; // the reference fed from one thread
    bool ok = true;
};

class CDownloads
{
public:
    bool Start(const std::string& clip, const QString& folder)
    {
        m_folder = folder;
        devsim::CSimDeviceConfig config;
        config.channels = kChannels;
        config.clipH264 = clip;
        config.hevcStreamTypes.clear();
        m_sim.reset(new devsim::CSimDevice(config));
        if (!m_sim->Start())
            return false;
        live_test::Recorder recorder;
        recorder.nodeID = kRecorder;
        recorder.channels = kChannels;
        recorder.port = m_sim->GetPort();
        if (!VESKO_Initial())
            return false;
        m_bVesko = true;
        if (!m_rig.Start({recorder}))
            return false;
        if (!live_test::WaitFor([] { return COURIER_GetConnectState(kRecorder) != 0; }))
            return false;
        CAppPlaybackStreamCtrl::GetInstance()->Ready();
        // The backup right is checked per channel.
        playback_test::LogInAdministrator();
        m_panel = PBBackupByTime::GetInstance();
        DownLoadTaskDlg* list = DownLoadTaskDlg::GetInstance();
        list->resize(560, 300);
        list->popup(QPoint(100, 100));
        return true;
    }

    void Stop()
    {
        PBBackupByTime::ReleaseInstance();
        DownloadTipsLabel::ReleaseInstance();
        DownLoadTaskDlg::ReleaseInstance();
        CBackupStreamManage::ReleaseInstance();
        playback_test::LogOutAdministrator();
        CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
        streams->UnReady();
        m_rig.Shutdown();
        QCoreApplication::processEvents();
        streams->Quit();
        CAppPlaybackStreamCtrl::ReleaseInstance();
        if (m_bVesko)
            VESKO_Quit();
        m_sim->Stop();
    }

    // A download of every channel with the frames relayed to it captured: what the reference
    // recorder is fed.
    bool Capture(unsigned long long seconds)
    {
        CFrameCapture capture;
        CAppPlaybackStreamCtrl::GetInstance()->AddOutStreamObsever(&capture);
        CLatencyProbe unused;
        double took = 0;
        int rows = 0;
        const bool ok = Download(kChannels, seconds, unused, took, rows);
        CAppPlaybackStreamCtrl::GetInstance()->DelOutStreamObsever(&capture);
        m_captured = capture.Streams();
        Empty(m_folder);
        return ok && static_cast<int>(m_captured.size()) == kChannels;
    }

    size_t CapturedFrames() const { return m_captured.empty() ? 0 : m_captured[0].size(); }

    Round Measure(int count, unsigned long long seconds, CLatencyProbe& probe)
    {
        Round r;
        double took = 0;
        r.ok = Download(count, seconds, probe, took, r.rows);
        r.after = MemorySettled();
        // The reference as the second measure of the round, with the same frames.
        r.clientBytes = AviBytes(m_folder);
        r.clientMBs = took > 0 ? r.clientBytes / took / 1e6 : 0.0;
        Empty(m_folder);

        std::vector<const std::vector<std::vector<char>>*> streams;
        for (int i = 0; i < count; ++i)
            streams.push_back(&m_captured[static_cast<size_t>(i)]);
        for (bool oneThread : {false, true}) {
            const Clock::time_point start = Clock::now();
            r.ok = RecordReference(streams, m_folder, oneThread) && r.ok;
            const double took = Seconds(Clock::now() - start);
            const double bytes = AviBytes(m_folder);
            (oneThread ? r.oneThreadMBs : r.referenceMBs) = took > 0 ? bytes / took / 1e6 : 0.0;
            Empty(m_folder);
        }
        return r;
    }

    // One download of channel 0 from midnight for the record seconds: the memory held before,
    // its peak while it ran (sampled every 20 ms) and what is held once it has ended.
    bool Long(unsigned long long seconds, Memory& before, Memory& peak, Memory& after, double& took,
              double& bytes)
    {
        before = MemorySettled();
        peak = before;
        CLatencyProbe unused;
        int rows = 0;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            const Memory now = MemoryNow();
            peak.resident = std::max(peak.resident, now.resident);
            peak.anonymous = std::max(peak.anonymous, now.anonymous);
        });
        sampler.start(20);
        const bool ok = Download(1, seconds, unused, took, rows);
        sampler.stop();
        after = MemorySettled();
        bytes = AviBytes(m_folder);
        Empty(m_folder);
        return ok;
    }

private:
    // count downloads of the first record seconds of the day, from the panel's StartDownload
    // until the helper holds none; the probe runs meanwhile.
    bool Download(int count, unsigned long long seconds, CLatencyProbe& probe, double& took, int& rows)
    {
        CBackupOpHelper* helper = m_panel->Helper();
        probe.Start();
        const Clock::time_point start = Clock::now();
        bool ok = true;
        for (int i = 0; i < count; ++i)
            ok = m_panel->StartDownload(m_folder, Channel(i), kDay, kDay + seconds, -1, kAllTypes,
                                        PBBackupByTime::DATA_SOURCE) && ok;
        // The event loop sleeps between events (no spinning beside the downloads on the same
        // cores); a 1 ms check ends it once the last download's end was handled.
        QEventLoop loop;
        QTimer check;
        const auto limit = std::chrono::minutes(5) + std::chrono::seconds(seconds / 60);
        QObject::connect(&check, &QTimer::timeout, [&] {
            rows = std::max(rows, DownLoadTaskDlg::GetInstance()->TaskCount());
            if (helper->GetDownloadingTaskCount() == 0 || Clock::now() > start + limit)
                loop.quit();
        });
        check.start(1);
        loop.exec();
        check.stop();
        took = Seconds(Clock::now() - start);
        probe.Stop();
        QApplication::processEvents();
        return ok && helper->GetDownloadingTaskCount() == 0;
    }

    QString m_folder;
    std::unique_ptr<devsim::CSimDevice> m_sim;
    live_test::CLiveRig m_rig;
    bool m_bVesko = false;
    PBBackupByTime* m_panel = nullptr;
    std::vector<std::vector<std::vector<char>>> m_captured;
};

} // namespace

int main(int argc, char** argv)
{
    unsigned long long seconds = 300;
    int rounds = 3;
    int longHours = 24;
    QString where;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--long"))
            longHours = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--folder"))
            where = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (seconds == 0 || seconds > 3600 || rounds < 1 || longHours < 0 || longHours > 24) {
        std::fprintf(stderr, "usage: %s [--seconds 1..3600] [--rounds R] [--long 0..24] [--folder DIR]\n",
                     argv[0]);
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen");
    setenv("TZ", "UTC", 1);
    static int qtArgc = 1;
    static char name[] = "download_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    // The panel's messages name the files: the English texts.
    LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);

    // tmpfs where there is one, so that the disk does not set the pace, unless a folder is given.
    const QString base = !where.isEmpty()                            ? where
                         : QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                     : QDir::tempPath();
    QTemporaryDir folder(QDir(base).filePath(QStringLiteral("download_bench-XXXXXX")));
    if (!folder.isValid()) {
        std::fprintf(stderr, "no folder under %s\n", qPrintable(base));
        return 1;
    }
    CDownloads downloads;
    if (!downloads.Start(DOWNLOAD_CLIP, folder.path())) {
        std::fprintf(stderr, "the simulated recorder or the client did not start\n");
        downloads.Stop();
        return 1;
    }
    if (!downloads.Capture(seconds)) {
        std::fprintf(stderr, "the warm-up downloads did not end\n");
        downloads.Stop();
        return 1;
    }
    // After the warm-up: the captured frames are held from here on.
    const double rssStart = ResidentMiB();
    std::printf("downloads of %llu record seconds each (%zu frames, CIF H.264) into %s; windows: %s;\n"
                "median of %d rounds; the machine may be shared\n",
                seconds, downloads.CapturedFrames(), qPrintable(base),
                display && *display ? "X11" : "offscreen", rounds);
    std::printf("\nMB/s of AVI files written: the program (panel's StartDownload to every end handled) "
                "beside the media\nlibrary's recorder fed the same frames (target: at least 0.8 of it), "
                "each port fed from a thread of its\nown, and beside the same ports fed from one thread, "
                "a frame of each in turn, as one device connection\ndelivers them; the user-interface "
                "thread's event latency p99 while the program downloads, task list\nopen (target under "
                "50 ms); the most rows the task list showed\n");
    std::printf("%-9s  %9s  %9s  %6s  %9s  %6s  %9s  %9s  %4s  %s\n", "downloads", "program", "reference", "ratio",
                "1 feeder", "ratio", "MB each", "GUI p99", "rows", "MiB after each round (resident/anonymous)");
    int status = 0;
    for (int count : kScenarios) {
        std::vector<double> client, reference, oneThread, bytes;
        int rows = 0;
        CLatencyProbe probe;
        std::string after;
        for (int k = 0; k < rounds; ++k) {
            const Round r = downloads.Measure(count, seconds, probe);
            if (!r.ok) {
                std::fprintf(stderr, "%d downloads: round %d did not end whole\n", count, k + 1);
                status = 1;
            }
            client.push_back(r.clientMBs);
            reference.push_back(r.referenceMBs);
            oneThread.push_back(r.oneThreadMBs);
            rows = std::max(rows, r.rows);
            bytes.push_back(r.clientBytes / count / 1e6);
            char text[48];
            std::snprintf(text, sizeof(text), "%s%.0f/%.0f", k ? "  " : "", r.after.resident,
                          r.after.anonymous);
            after += text;
        }
        const double c = bench::Median(client);
        const double ref = bench::Median(reference);
        const double one = bench::Median(oneThread);
        std::printf("%-9d  %9.1f  %9.1f  %6.2f  %9.1f  %6.2f  %9.2f  %6.2f ms  %4d  %s\n", count, c, ref,
                    ref > 0 ? c / ref : 0.0, one, one > 0 ? c / one : 0.0, bench::Median(bytes),
                    bench::Percentile(probe.Values(), 0.99), rows, after.c_str());
    }
    if (longHours > 0) {
        std::printf("\nLong downloads of channel 0 from midnight, one at a time: MiB resident/anonymous before,\n"
                    "the peak while it ran above that, and after its end (target: a peak that does not grow\n"
                    "with the length, and back to the start after)\n");
        std::printf("%-8s  %9s  %9s  %13s  %15s  %13s\n", "recorded", "file MB", "seconds", "before",
                    "peak above", "after");
        std::vector<int> lengths = {1, 6, longHours};
        lengths.erase(std::remove_if(lengths.begin(), lengths.end(), [&](int h) { return h > longHours; }),
                      lengths.end());
        lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
        for (int hours : lengths) {
            Memory before, peak, after;
            double took = 0;
            double bytes = 0;
            if (!downloads.Long(static_cast<unsigned long long>(hours) * 3600ULL - (hours == 24 ? 1 : 0), before,
                                peak, after, took, bytes)) {
                std::fprintf(stderr, "the download of %d hours did not end whole\n", hours);
                status = 1;
            }
            std::printf("%6d h  %9.1f  %9.1f  %6.0f/%-6.0f  %+7.0f/%+-7.0f  %6.0f/%-6.0f\n", hours, bytes / 1e6,
                        took, before.resident, before.anonymous, peak.resident - before.resident,
                        peak.anonymous - before.anonymous, after.resident, after.anonymous);
        }
    }
    std::printf("\nResident memory: %.1f MiB after the warm-up, %.1f MiB at the end (target: flat)\n",
                rssStart, ResidentMiB());
    downloads.Stop();
    return status;
}
