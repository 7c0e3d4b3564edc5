// soak_bench: the whole client against misbehaving devices. The program's main window runs in
// this process, set up as the program's main sets up its process, from a fresh application
// directory whose database holds 16 recorders of 4 channels, each played by a devsim program of
// its own on loopback. After the login, a 16-cell live view shows the first channel of every
// recorder, four playback windows play the first recorder's channels, and alarms go to the
// running recorders at 10 a second. Meanwhile, every few seconds, a recorder program (never the
// first, which carries the playback) is killed and started again after 3-10 s, or stopped with
// SIGSTOP (its connections stay open and silent) for 20-60 s and continued; at most four are out
// at once.
//
// Printed: every 10 s the cells that show a picture as the X server has them, those whose picture
// changed within 1 s (a cell keeps the last picture of a lost stream), the cells that decoded
// a picture in the last 2 s and the recorders out; the time from a recorder's return to the first
// picture of its cell (median, max; goal 10 s) and the returns whose cell never showed one; the
// time from a stop to the end of the cell's stream (the program's notice of the silence; goal: the
// transport's silence limit, 10 s, after a keep-alive at 4 s); the GUI thread's event latency
// (p99, max; goal p99 < 50 ms), over the run and after its first minute; the longest GUI stall
// (goal under 500 ms); the slope of resident memory after the first minute, least squares over
// the 10 s samples (goal under 0.1 MB a minute), and the slopes of resident memory and of the
// heap handed out once the alarm list is at its cap; resident memory,
// threads, file descriptors and the allocator's heap (handed out, and free but kept; the
// sanitizer's allocator in an ASan build) at the start, after the first minute and at the end;
// the alarm list's entries at the start and the end (the list keeps up to its cap, about 1.2 KB
// an entry, so its growth is part of the heap's until the cap); for each GUI stall of 500 ms or
// more, the GUI thread's stacks taken while it lasted. A return still without a picture after the
// goal gets a line with its recorder's state: the client's connection, its connection attempts,
// the last event of the cell's live task, and whether the recorder's program still runs.
//
// With --stopped-at-login S, recorders 2, 8, 9 and 16 are stopped at points of their first login
// (before the client starts, 150 ms and 300 ms into its start, just after the live cells asked
// for their streams) and continued S seconds later: their returns are counted apart (they had no
// stream to end).
//
// Usage: soak_bench [--seconds S (600)] [--seed N] [--stopped-at-login S]; needs an X server of
// at least 1600x1000 (xvfb-run -a -s "-screen 0 1920x1080x24"), one soak to a server (the main
// windows of two would cover each other's cells).
#include "BenchApplication.h"
#include "CCellReader.h"
#include "CSimProcess.h"
#include "CStallSampler.h"

#include "Alarm/CInfoRealOutputViewTopWnd.h"
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "Courier.h"
#include "Pylon.h"
#include "CDecodeFrameData.h"
#include "CLivePreviewFuncPageMain.h"
#include "CLivePreviewOPCtrl.h"
#include "CVideoDisplayWndManager.h"
#include "CPictureDisplayStatic.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "widgets/ToolbarButton.h"
#include "app/CAppEntry.h"
#include "app/MainWindow.h"
#include "config/CAppHelper.h"
#include "funcpage/LinkButton.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/PlaybackControlBar.h"
#include "playback/PlaybackViewTopWnd.h"
#include "device/AreaChannelTree.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CTabButton.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/Vyre_MessageBox.h"


#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QThread>
#include <QTreeWidgetItemIterator>

#include <sqlite3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <malloc.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// The sanitizer's allocator keeps its own books; mallinfo2 sees none of it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_free_bytes();
#endif

namespace {

using Clock = std::chrono::steady_clock;

const unsigned int kClientNodeType = 4609;
const int kDevices = 16;
const int kChannels = 4;
const char kUser[] = "admin";
const char kPassword[] = "Secret1";
const int kMaxOut = 4;
const double kBackGoalS = 10;
const double kNoticeGoalS = 10; // the transport's silence limit (keep-alive after 4 s)
const double kLatencyGoalMs = 50;
const int kStallMs = 500; // a GUI stall this long has its stacks taken
const double kSlopeGoalMBPerMin = 0.1; // resident memory after the first minute

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
long long Ns(Clock::time_point t) { return t.time_since_epoch().count(); }

void Fail(const std::string& text)
{
    std::fprintf(stderr, "soak_bench: %s\n", text.c_str());
    std::exit(1);
}

// The set-up's progress, on the error output beside the program's own lines.
void Step(const char* what)
{
    std::fprintf(stderr, "soak_bench: %s\n", what);
}

bool Run(const std::string& command)
{
    std::fflush(stdout);
    return std::system(command.c_str()) == 0;
}

bool PortFree(unsigned short port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    close(fd);
    return free;
}

bool Listens(unsigned short port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    close(fd);
    return up;
}

// The first of kDevices free ports in a row.
unsigned short FreePorts(std::mt19937& random)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Below the ephemeral range, where outgoing connections take their ports.
        const unsigned short base = static_cast<unsigned short>(20000 + random() % 12000);
        bool all = true;
        for (int d = 0; d < kDevices && all; ++d)
            all = PortFree(static_cast<unsigned short>(base + d));
        if (all)
            return base;
    }
    Fail("no free ports");
    return 0;
}

// The application directory with the super administrator and the recorders.
void PrepareApplication(const std::string& app, unsigned short basePort)
{
    if (!bench::CopyApplication(app))
        Fail("cannot copy the application directory");
    const auto fill = [&](CConfigPack& pack) {
        const unsigned int area = TESSEL_CreateArea(pack, 0, "Yard");
        for (int d = 0; d < kDevices; ++d) {
            const std::string name = "Recorder " + std::to_string(d + 1);
            if (TESSEL_CreateDev(pack, area, 0x102, name.c_str(), "127.0.0.1",
                                 static_cast<unsigned short>(basePort + d), "admin", "123456", 2,
                                 kChannels, 4, 1, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0)
                == 0)
                return false;
        }
        return true;
    };
    const int failed = bench::FillDatabase(app, kClientNodeType, kUser, kPassword, fill);
    if (failed)
        Fail("cannot fill the database (step " + std::to_string(failed) + ")");
}

// Channel node ids by recorder (in the order made) and channel number; the recorders' own node
// ids into devices.
std::vector<std::vector<unsigned int>> ChannelIds(const std::string& app,
                                                  std::vector<unsigned int>& devices)
{
    std::map<long long, std::map<long long, unsigned int>> byDevice;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((app + "/SystemDb.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT NODE_ID, NODE_PARENT_ID, CHL_NUMBER FROM T_DEVICE_CHLS_INFO",
                               -1, &st, nullptr)
            == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                byDevice[sqlite3_column_int64(st, 1)][sqlite3_column_int64(st, 2)] =
                    static_cast<unsigned int>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    std::vector<std::vector<unsigned int>> ids;
    devices.clear();
    for (const auto& device : byDevice) {
        devices.push_back(static_cast<unsigned int>(device.first));
        ids.emplace_back();
        for (const auto& channel : device.second)
            ids.back().push_back(channel.second);
    }
    if (ids.size() != kDevices)
        Fail("the database holds " + std::to_string(ids.size()) + " recorders");
    return ids;
}

struct ProcessFigures
{
    double rssMB = 0;
    long threads = 0;
    long fds = 0;
    // The allocator's view, to tell a growing heap from memory it holds free (all arenas).
    double heapUsedMB = 0; // handed out, mmapped blocks included
    double heapFreeMB = 0; // free inside the arenas, not given back
};

ProcessFigures ReadProcess()
{
    ProcessFigures f;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0)
            f.rssMB = std::atol(line.c_str() + 6) * 1024.0 / 1e6;
        else if (line.compare(0, 8, "Threads:") == 0)
            f.threads = std::atol(line.c_str() + 8);
    }
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++f.fds;
        closedir(dir);
        --f.fds; // the listing's own
    }
#ifdef SOAK_ASAN
    f.heapUsedMB = static_cast<double>(__sanitizer_get_current_allocated_bytes()) / 1e6;
    f.heapFreeMB = static_cast<double>(__sanitizer_get_free_bytes()) / 1e6;
#else
    const struct mallinfo2 heap = mallinfo2();
    f.heapUsedMB = static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
    f.heapFreeMB = static_cast<double>(heap.fordblks) / 1e6;
#endif
    return f;
}

// Pictures a cell's player decoded: the time of the last, and of the first after an arming time.
class CellPictures : public CSyncObserver<CDecodeFrameData*>
{
public:
    ~CellPictures() override { DetachFromAll(); }
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (!frame || frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
            return;
        const long long now = Ns(Clock::now());
        m_last = now;
        long long none = 0;
        if (m_armed.load() != 0 && now > m_armed.load())
            m_first.compare_exchange_strong(none, now);
    }
    void Arm(Clock::time_point from)
    {
        m_first = 0;
        m_armed = Ns(from);
    }
    long long First() const { return m_first; }
    long long Last() const { return m_last; }

private:
    std::atomic<long long> m_last{0};
    std::atomic<long long> m_armed{0};
    std::atomic<long long> m_first{0};
};

// The ends of live streams by channel: the first after an arming time, per recorder.
class StreamEnds : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    explicit StreamEnds(std::map<unsigned int, int> deviceOfChannel)
        : m_DeviceOfChannel(std::move(deviceOfChannel))
    {
        for (auto& a : m_Armed)
            a = 0;
        for (auto& e : m_Ended)
            e = 0;
    }
    ~StreamEnds() override { DetachFromAll(); }
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        auto it = m_DeviceOfChannel.find(static_cast<unsigned int>(event.ullParam3));
        if (it == m_DeviceOfChannel.end())
            return;
        const long long now = Ns(Clock::now());
        m_LastEvent[it->second] = event.dwEvent;
        m_LastError[it->second] = static_cast<unsigned int>(event.ullParam2);
        m_LastEventAt[it->second] = now;
        if (event.dwEvent != CAppLiveAndTalkbackStreamCtrl::EVENT_BROKEN)
            return;
        long long none = 0;
        if (m_Armed[it->second] != 0 && now > m_Armed[it->second])
            m_Ended[it->second].compare_exchange_strong(none, now);
        ++m_nEnds;
    }
    void Arm(int device, Clock::time_point from)
    {
        m_Ended[device] = 0;
        m_Armed[device] = Ns(from);
    }
    long long Ended(int device) const { return m_Ended[device]; }
    long Ends() const { return m_nEnds; }
    // The last event of the recorder's live task: its code (0 none yet), error and time.
    unsigned int LastEvent(int device) const { return m_LastEvent[device]; }
    unsigned int LastError(int device) const { return m_LastError[device]; }
    long long LastEventAt(int device) const { return m_LastEventAt[device]; }

private:
    const std::map<unsigned int, int> m_DeviceOfChannel;
    std::array<std::atomic<long long>, kDevices> m_Armed;
    std::array<std::atomic<long long>, kDevices> m_Ended;
    std::array<std::atomic<unsigned int>, kDevices> m_LastEvent{};
    std::array<std::atomic<unsigned int>, kDevices> m_LastError{};
    std::array<std::atomic<long long>, kDevices> m_LastEventAt{};
    std::atomic<long> m_nEnds{0};
};

// How late a timer of 10 ms runs on the GUI thread, every tick; each tick is the stall
// sampler's beat.
class LatencyProbe : public QObject
{
public:
    explicit LatencyProbe(CStallSampler& stalls)
    {
        m_Timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_Timer, &QTimer::timeout, this, [this, &stalls] {
            stalls.Beat();
            const Clock::time_point now = Clock::now();
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_nSamples < m_Samples.size())
                m_Samples[m_nSamples++] = {now, std::max(0.0, Seconds(now - m_Expected) * 1000)};
            m_Expected = now + std::chrono::milliseconds(10);
        });
    }
    // Room for the run's ticks is taken and written now, so that the probe's own memory does not
    // grow with the run it measures.
    void Start(int seconds)
    {
        m_Samples.assign(static_cast<size_t>(seconds + 120) * 100, {});
        m_nSamples = 0;
        m_Expected = Clock::now() + std::chrono::milliseconds(10);
        m_Timer.start(10);
    }
    // p99 and max in ms of the ticks since the time.
    std::pair<double, double> Figures(Clock::time_point since)
    {
        std::vector<double> late;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            for (size_t i = 0; i < m_nSamples; ++i)
                if (m_Samples[i].first >= since)
                    late.push_back(m_Samples[i].second);
        }
        if (late.empty())
            return {0, 0};
        std::sort(late.begin(), late.end());
        return {late[late.size() * 99 / 100], late.back()};
    }

private:
    QTimer m_Timer;
    Clock::time_point m_Expected;
    std::mutex m_Lock;
    std::vector<std::pair<Clock::time_point, double>> m_Samples;
    size_t m_nSamples = 0;
};

// One absence of a recorder.
struct Outage
{
    int device;
    bool killed;
    Clock::time_point out;
    Clock::time_point back; // when it is to come back
    bool returned = false;
    double noticeS = -1;  // stops: the end of the cell's stream after the stop
    double pictureS = -1; // the cell's first picture after the return
    bool superseded = false; // the recorder went out again: later pictures are not this return's
    bool atLogin = false;    // stopped during its first login
    bool stateShown = false; // its recorder's state printed for a late picture
};

template <class T> T* Shown(QWidget* parent)
{
    for (T* w : parent->findChildren<T*>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// Least squares slope of (minutes, MB) samples, MB a minute.
double Slope(const std::vector<std::pair<double, double>>& samples)
{
    if (samples.size() < 2)
        return 0;
    double mt = 0, mr = 0;
    for (const auto& r : samples) {
        mt += r.first;
        mr += r.second;
    }
    mt /= static_cast<double>(samples.size());
    mr /= static_cast<double>(samples.size());
    double num = 0, den = 0;
    for (const auto& r : samples) {
        num += (r.first - mt) * (r.second - mr);
        den += (r.first - mt) * (r.first - mt);
    }
    return den > 0 ? num / den : 0;
}

// Runs the event loop until the test holds or the time is up.
bool WaitFor(const std::function<bool()>& test, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!test()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

class Soak
{
public:
    Soak(int seconds, unsigned int seed, int stoppedAtLoginS)
        : m_nSeconds(seconds), m_nStoppedAtLoginS(stoppedAtLoginS), m_Random(seed),
          m_Stalls(kStallMs, 100), m_Latency(m_Stalls)
    {
    }
    int Run(QApplication& app);

private:
    void StartRecorder(int device);
    void StopAtLogin(int device);
    bool Away(int device) const;
    void LogIn();
    void OpenTab(unsigned int type);
    void OpenPlayback();
    void OpenLive();
    void Drive();
    void Report();
    std::string RecorderState(int device) const;

    CLivePreviewOPCtrl* LiveCtrl() const;
    size_t AlarmRows() const;

    const int m_nSeconds;
    const int m_nStoppedAtLoginS;
    std::mt19937 m_Random;
    std::string m_strRoot;
    std::string m_strApp;
    unsigned short m_BasePort = 0;
    std::vector<std::vector<unsigned int>> m_Channels;
    std::vector<unsigned int> m_DeviceIds;
    std::array<std::unique_ptr<CSimProcess>, kDevices> m_Sims;
    MainWindow* m_pWindow = nullptr;
    std::array<CellPictures, kDevices> m_Pictures;
    std::array<int, kDevices> m_Players{};
    std::vector<unsigned long> m_CellWindows;
    std::unique_ptr<StreamEnds> m_pEnds;
    CStallSampler m_Stalls; // made on the GUI thread, with the soak
    LatencyProbe m_Latency;
    std::vector<Outage> m_Outages;
    std::function<int()> m_PlaybackWindows;
    std::atomic<bool> m_bDone{false};
    int m_nBoxes = 0;
    int m_nPlaybackStart = 0;
    int m_nPlaybackEnd = 0;
    long m_nAlarms = 0;
    // The alarm list's history at the start and at the end: it grows to its cap with the
    // alarms, a part of the heap's growth that ends there.
    size_t m_nAlarmRowsStart = 0;
    size_t m_nAlarmRowsEnd = 0;
    // Read on the GUI thread every second, for the driver's samples.
    std::atomic<size_t> m_nAlarmRowsNow{0};
    Clock::time_point m_Start;
    ProcessFigures m_AtStart, m_AtMinute, m_AtEnd, m_Trimmed;
    // Resident memory every 10 s after the first minute: minutes since the start, MB.
    std::vector<std::pair<double, double>> m_Resident;
    // Resident memory and heap handed out, the same way, once the alarm list is at its cap.
    std::vector<std::pair<double, double>> m_ResidentFull, m_HeapFull;
    std::vector<std::string> m_Timeline;
};

CLivePreviewOPCtrl* Soak::LiveCtrl() const
{
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByType(
        CViewElement::VIEW_TYPE_LIVE);
    return view ? dynamic_cast<CLivePreviewOPCtrl*>(view->m_pViewOPCtrl) : nullptr;
}

size_t Soak::AlarmRows() const
{
    const auto* list = m_pWindow->findChild<CInfoRealOutputViewTopWnd*>();
    return list ? list->GetHistory().size() : 0;
}

void Soak::StartRecorder(int device)
{
    const unsigned short port = static_cast<unsigned short>(m_BasePort + device);
    m_Sims[device].reset(new CSimProcess);
    if (!m_Sims[device]->Launch(QV_APP_DIR "/devsim",
                                {"--port", std::to_string(port), "--devices", "1", "--channels",
                                 std::to_string(kChannels)}))
        Fail("cannot start devsim");
    for (int i = 0; i < 200 && !Listens(port); ++i)
        usleep(20000);
    if (!Listens(port))
        Fail("devsim does not listen on port " + std::to_string(port));
}

// One of the recorders of a run that once lost them for minutes, stopped during its first login.
void Soak::StopAtLogin(int device)
{
    Outage o;
    o.device = device;
    o.killed = false;
    o.atLogin = true;
    o.out = Clock::now();
    o.back = o.out + std::chrono::seconds(m_nStoppedAtLoginS);
    m_Sims[device]->Signal(SIGSTOP);
    m_Outages.push_back(o);
}

bool Soak::Away(int device) const
{
    for (const Outage& o : m_Outages)
        if (o.device == device && !o.returned)
            return true;
    return false;
}

// Answers the login window with the super administrator's name and password.
void Soak::LogIn()
{
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->inherits("LoginDlg"))
            return;
        auto* name = dialog->findChild<QComboBox*>(QStringLiteral("nameCombo"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        auto* login = dialog->findChild<QAbstractButton*>(QStringLiteral("loginButton"));
        if (!name || !password || !login)
            Fail("the login window has changed");
        if (name->lineEdit())
            name->lineEdit()->setText(QString::fromLatin1(kUser));
        else
            name->setCurrentIndex(name->findText(QString::fromLatin1(kUser)));
        password->setText(QString::fromLatin1(kPassword));
        answer->stop();
        answer->deleteLater();
        login->click();
    });
    answer->start(50);
}

void Soak::OpenTab(unsigned int type)
{
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByType(type);
    CTabButton* tab = view ? m_pWindow->tabCtrl()->FindTab(view->m_dwViewID) : nullptr;
    if (!tab)
        Fail("no tab of view type " + std::to_string(type));
    QTest::mouseClick(tab, Qt::LeftButton, {}, QPoint(20, tab->height() / 2));
    if (!WaitFor([&] { return m_pWindow->tabCtrl()->CurrentValue() == view->m_dwViewID; }, 5000))
        Fail("the tab does not open");
}

// The home page's playback tile, then the first recorder's four channels double-clicked into
// four windows.
void Soak::OpenPlayback()
{
    OpenTab(CViewElement::VIEW_TYPE_FUNC_PANE);
    LinkButton* tile = nullptr;
    WaitFor([&] {
        for (LinkButton* link : m_pWindow->findChildren<LinkButton*>())
            if (link->isVisible() && link->CMDID() == QLatin1String("CMDID_PLAYBACK_RECORD_DATA"))
                tile = link;
        return tile != nullptr;
    }, 10000);
    if (!tile)
        Fail("no playback tile");
    QTest::mouseClick(tile, Qt::LeftButton);
    PlaybackViewTopWnd* page = nullptr;
    if (!WaitFor([&] { return (page = Shown<PlaybackViewTopWnd>(m_pWindow)) != nullptr; }, 10000))
        Fail("no playback page");
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByType(
        CViewElement::VIEW_TYPE_PLAYBACK);
    auto* ctrl = view ? dynamic_cast<CCompatiblePlaybackOPCtrl*>(view->m_pViewOPCtrl) : nullptr;
    if (!ctrl)
        Fail("no playback controller");
    AreaChannelTree* tree = page->GetControlBar()->ChannelTree();
    std::vector<QTreeWidgetItem*> items;
    WaitFor([&] {
        items.clear();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->childCount() == 0 && (*it)->parent()
                && (*it)->text(0).startsWith(QStringLiteral("Recorder 1-")))
                items.push_back(*it);
        return items.size() == kChannels;
    }, 20000);
    if (items.size() != kChannels) {
        // Channel names other than "<device>-<n>": the first four leaves are the first recorder's.
        items.clear();
        for (QTreeWidgetItemIterator it(tree); *it && items.size() < kChannels; ++it)
            if ((*it)->childCount() == 0 && (*it)->parent())
                items.push_back(*it);
    }
    if (items.size() != kChannels)
        Fail("the playback page does not list the channels");
    for (int window = 0; window < kChannels; ++window) {
        ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
        QTreeWidgetItem* item = items[static_cast<size_t>(window)];
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    const auto playing = [ctrl] {
        int count = 0;
        for (int window = 0; window < kChannels; ++window) {
            CCompatiblePlaybackOPCtrl::CPlaybackIterator it(ctrl, window);
            int port = 0;
            if (!it.HasNext())
                continue;
            it.GetNext();
            if (it.GetPortID(port) && port > 0
                && CPlayerManager::GetInstance()->GetPlayState(port)
                       == CSinglePlay::PLAY_STATE_PLAYING)
                ++count;
        }
        return count;
    };
    WaitFor([&] { return playing() == kChannels; }, 30000);
    m_nPlaybackStart = playing();
    m_PlaybackWindows = playing;
}

// The 16-cell split, then each recorder's first channel into its cell.
void Soak::OpenLive()
{
    OpenTab(CViewElement::VIEW_TYPE_LIVE);
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByType(
        CViewElement::VIEW_TYPE_LIVE);
    auto* page = view && view->m_pViewUI ? qobject_cast<CLivePreviewFuncPageMain*>(
                                               view->m_pViewUI->GetViewWndElement(0x1002))
                                         : nullptr;
    CLivePreviewOPCtrl* ctrl = LiveCtrl();
    if (!page || !ctrl)
        Fail("no live page");
    QTest::mouseClick(page->VideoPane()->SplitButton(3), Qt::LeftButton);
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    if (grid->GetRegionCellCount() != kDevices)
        Fail("the split has " + std::to_string(grid->GetRegionCellCount()) + " cells");
    for (int d = 0; d < kDevices; ++d)
        ctrl->OpenStream(m_Channels[d][0], d);
    if (!WaitFor([&] {
            for (int d = 0; d < kDevices; ++d)
                if (ctrl->PlayerOf(d) <= 0)
                    return false;
            return true;
        }, 20000))
        Fail("the cells did not get their channels");
    for (int d = 0; d < kDevices; ++d) {
        m_Players[d] = ctrl->PlayerOf(d);
        ctrl->AddObserver(d, &m_Pictures[d]);
        m_CellWindows.push_back(grid->GetCellWidget(d)->winId());
    }
}

// The soak itself, on a thread of its own: the recorders' outages and returns, the alarms, the
// cells read from the X server every 10 s, the process figures.
void Soak::Drive()
{
    CCellReader reader(m_CellWindows);
    if (!reader.IsOpen())
        Fail("cannot open the X display");
    const Clock::time_point end = m_Start + std::chrono::seconds(m_nSeconds);
    // No outage starts later than this, so that the last returns are seen.
    const Clock::time_point lastOutage = end - std::chrono::seconds(25);
    std::array<bool, kDevices> out{};
    for (int d = 0; d < kDevices; ++d)
        out[d] = Away(d);
    std::array<Clock::time_point, kDevices> backAt{};
    Clock::time_point nextOutage = m_Start + std::chrono::seconds(5);
    Clock::time_point nextSample = m_Start;
    Clock::time_point nextAlarm = m_Start;
    bool minuteTaken = false;
    int alarmDevice = 0;
    long alarmCount = 0;
    std::uniform_real_distribution<double> share(0, 1);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= end)
            break;
        // Alarms: one every 100 ms, to the running recorders in turn, each state on, then off.
        while (nextAlarm <= now) {
            nextAlarm += std::chrono::milliseconds(100);
            for (int tries = 0; tries < kDevices; ++tries) {
                alarmDevice = (alarmDevice + 1) % kDevices;
                if (out[alarmDevice])
                    continue;
                const long n = alarmCount++;
                static const char* const kinds[] = {"motion", "sensor", "vloss"};
                m_Sims[alarmDevice]->Send(std::string("alarm 1 ") + kinds[(n / 2) % 3] + " "
                                          + std::to_string((n / 6) % kChannels)
                                          + (n % 2 ? " off" : " on"));
                break;
            }
        }
        std::string line;
        for (int d = 0; d < kDevices; ++d)
            if (!out[d])
                while (m_Sims[d]->ReadLine(line, 1)) {
                }
        // A stop is noticed while it lasts: a stream end after the return is another outage's.
        for (Outage& o : m_Outages)
            if (!o.killed && !o.atLogin && !o.returned && o.noticeS < 0
                && m_pEnds->Ended(o.device) != 0)
                o.noticeS = Seconds(Clock::time_point(Clock::duration(m_pEnds->Ended(o.device)))
                                    - o.out);
        // Returns.
        for (Outage& o : m_Outages) {
            if (o.returned || now < o.back)
                continue;
            if (o.killed)
                StartRecorder(o.device);
            else
                m_Sims[o.device]->Signal(SIGCONT);
            o.back = Clock::now();
            o.returned = true;
            m_Pictures[o.device].Arm(o.back);
            out[o.device] = false;
            backAt[o.device] = o.back;
        }
        for (Outage& o : m_Outages)
            if (o.returned && !o.superseded && o.pictureS < 0
                && m_Pictures[o.device].First() != 0)
                o.pictureS = Seconds(
                    Clock::time_point(Clock::duration(m_Pictures[o.device].First())) - o.back);
        // What holds up a return past the goal, once, while it lasts.
        for (Outage& o : m_Outages)
            if (o.returned && !o.superseded && o.pictureS < 0 && !o.stateShown
                && Seconds(now - o.back) > kBackGoalS) {
                o.stateShown = true;
                std::printf("  no picture %.0f s after the return of recorder %d at %.0f s: %s\n",
                            Seconds(now - o.back), o.device + 1, Seconds(o.back - m_Start),
                            RecorderState(o.device).c_str());
                std::fflush(stdout);
            }
        // A new outage every few seconds, of a recorder that is in and has shown its picture
        // again (or had 20 s for it).
        if (now >= nextOutage && now < lastOutage
            && std::count(out.begin(), out.end(), true) < kMaxOut) {
            nextOutage = now + std::chrono::milliseconds(2000 + m_Random() % 3000);
            std::vector<int> candidates;
            for (int d = 1; d < kDevices; ++d) {
                if (out[d])
                    continue;
                const bool shown = m_Pictures[d].First() != 0
                                   || backAt[d] == Clock::time_point()
                                   || now - backAt[d] > std::chrono::seconds(20);
                if (shown)
                    candidates.push_back(d);
            }
            if (!candidates.empty()) {
                Outage o;
                o.device = candidates[m_Random() % candidates.size()];
                const double left = Seconds(lastOutage - now);
                double stopS = 20 + share(m_Random) * 40;
                o.killed = share(m_Random) < 0.5 || left < 20;
                if (!o.killed)
                    stopS = std::min(stopS, left);
                const double awayS = o.killed ? 3 + share(m_Random) * 7 : stopS;
                for (Outage& earlier : m_Outages)
                    earlier.superseded = earlier.superseded || earlier.device == o.device;
                o.out = Clock::now();
                m_pEnds->Arm(o.device, o.out);
                m_Sims[o.device]->Signal(o.killed ? SIGKILL : SIGSTOP);
                if (o.killed)
                    m_Sims[o.device].reset();
                o.back = o.out + std::chrono::milliseconds(static_cast<long>(awayS * 1000));
                out[o.device] = true;
                m_Outages.push_back(o);
            }
        }
        if (now >= nextSample) {
            nextSample += std::chrono::seconds(10);
            const std::vector<CCellReader::Cell> first = reader.Read();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            const std::vector<CCellReader::Cell> second = reader.Read();
            const auto shows = [](const CCellReader::Cell& c) { return c.picture; };
            const int pictures =
                static_cast<int>(std::count_if(second.begin(), second.end(), shows));
            const long long recent = Ns(Clock::now() - std::chrono::seconds(2));
            int decoding = 0;
            for (const CellPictures& p : m_Pictures)
                decoding += p.Last() > recent ? 1 : 0;
            const ProcessFigures process = ReadProcess();
            const double minutes = Seconds(now - m_Start) / 60;
            if (now - m_Start >= std::chrono::seconds(60))
                m_Resident.emplace_back(minutes, process.rssMB);
            if (m_nAlarmRowsNow >= CInfoRealOutputViewTopWnd::MAX_HISTORY) {
                m_ResidentFull.emplace_back(minutes, process.rssMB);
                m_HeapFull.emplace_back(minutes, process.heapUsedMB);
            }
            char text[200];
            std::snprintf(text, sizeof(text), "%6.0f s %10d %10d %10d %10d %9.1f %9.1f %9.1f",
                          Seconds(now - m_Start), pictures, CCellReader::Moving(first, second),
                          decoding, static_cast<int>(std::count(out.begin(), out.end(), true)),
                          process.rssMB, process.heapUsedMB, process.heapFreeMB);
            std::printf("%s\n", text);
            std::fflush(stdout);
        }
        if (!minuteTaken && now - m_Start >= std::chrono::seconds(60)) {
            minuteTaken = true;
            m_AtMinute = ReadProcess();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_nAlarms = alarmCount;
    if (!minuteTaken)
        m_AtMinute = ReadProcess();
    m_AtEnd = ReadProcess();
    // What of the resident memory is the allocator's free pages: given back, then read again.
    malloc_trim(0);
    m_Trimmed = ReadProcess();
}

// A recorder as the client sees it (its connection, the connection passes that tried it, the last
// event of its cell's live task) and its simulator program.
std::string Soak::RecorderState(int device) const
{
    std::string program = "its program restarting";
    int status = 0;
    if (m_Sims[device]) {
        if (!m_Sims[device]->Ended(status))
            program = "its program running";
        else if (WIFSIGNALED(status))
            program = "its program ended by signal " + std::to_string(WTERMSIG(status));
        else
            program = "its program ended with code " + std::to_string(WEXITSTATUS(status));
    }
    const unsigned int id = m_DeviceIds[static_cast<size_t>(device)];
    const char* connection = COURIER_GetConnectState(id) ? "logged in"
                             : COURIER_HasNetNode(id)    ? "connected, not logged in"
                                                         : "not connected";
    const unsigned int event = m_pEnds->LastEvent(device);
    static const std::pair<unsigned int, const char*> kEvents[] = {
        {CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT, "requested"},
        {CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED, "opened"},
        {CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED, "open failed"},
        {CAppLiveAndTalkbackStreamCtrl::EVENT_CLOSED, "closed"},
        {CAppLiveAndTalkbackStreamCtrl::EVENT_BROKEN, "broken"},
    };
    const char* name = "none";
    for (const auto& known : kEvents)
        if (known.first == event)
            name = known.second;
    char text[200];
    std::snprintf(text, sizeof(text), "%s, %d connection attempts, live task %s (0x%X) %.0f s ago",
                  connection, PYLON_GetNodeConnectTimes(id), name, m_pEnds->LastError(device),
                  event ? Seconds(Clock::now().time_since_epoch())
                              - m_pEnds->LastEventAt(device) / 1e9
                        : 0.0);
    return program + "; " + text;
}

// "<count>  <median> s  <max> s" of a sample.
std::string Figures(std::vector<double> values)
{
    if (values.empty())
        return "    0          -          -";
    std::sort(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof(text), "%5zu %8.2f s %8.2f s", values.size(),
                  values[values.size() / 2], values.back());
    return text;
}

void Soak::Report()
{
    std::vector<double> kills, stops, notices, atLogin;
    std::vector<const Outage*> neverBack, neverNoticed;
    int returned = 0;
    for (const Outage& o : m_Outages) {
        if (!o.returned)
            continue;
        ++returned;
        if (o.pictureS < 0)
            neverBack.push_back(&o);
        else
            (o.killed ? kills : o.atLogin ? atLogin : stops).push_back(o.pictureS);
        if (!o.killed && !o.atLogin) {
            if (o.noticeS < 0)
                neverNoticed.push_back(&o);
            else
                notices.push_back(o.noticeS);
        }
    }
    std::vector<double> all = kills;
    all.insert(all.end(), stops.begin(), stops.end());
    all.insert(all.end(), atLogin.begin(), atLogin.end());
    const size_t killsLost = static_cast<size_t>(std::count_if(
        neverBack.begin(), neverBack.end(), [](const Outage* o) { return o->killed; }));
    std::printf("\nOutages: %zu (%zu kills, %zu stops), %d returned; %ld alarm states sent\n",
                m_Outages.size(), kills.size() + killsLost,
                stops.size() + atLogin.size() + neverBack.size() - killsLost, returned, m_nAlarms);
    std::printf("%-44s %5s %10s %10s   %s\n", "", "n", "median", "max", "goal");
    const bool backMet = neverBack.empty()
                         && (all.empty() || *std::max_element(all.begin(), all.end()) < kBackGoalS);
    std::printf("%-44s %s   < %.0f s: %s\n", "return to first picture, all", Figures(all).c_str(),
                kBackGoalS, backMet ? "met" : "NOT met");
    std::printf("%-44s %s\n", "  after a kill and restart", Figures(kills).c_str());
    std::printf("%-44s %s\n", "  after a stop and continue", Figures(stops).c_str());
    if (m_nStoppedAtLoginS > 0)
        std::printf("%-44s %s\n", "  after a stop during the first login", Figures(atLogin).c_str());
    const bool noticeMet = neverNoticed.empty()
                           && (notices.empty()
                               || *std::max_element(notices.begin(), notices.end())
                                      <= kNoticeGoalS + 1);
    std::printf("%-44s %s   <= %.0f s (+1 s transport pass): %s\n",
                "stop to the end of its cell's stream", Figures(notices).c_str(), kNoticeGoalS,
                noticeMet ? "met" : "NOT met");
    for (const Outage* o : neverBack)
        std::printf("  NO PICTURE: recorder %d (cell %d) %s at %.0f s, back at %.0f s; at the "
                    "end %s\n",
                    o->device + 1, o->device + 1,
                    o->killed ? "killed" : o->atLogin ? "stopped during the login" : "stopped",
                    Seconds(o->out - m_Start), Seconds(o->back - m_Start),
                    RecorderState(o->device).c_str());
    for (const Outage& o : m_Outages)
        if (o.returned && (o.pictureS > kBackGoalS || o.noticeS > kNoticeGoalS + 1))
            std::printf("  LATE: recorder %d %s at %.0f s, back at %.0f s: end of stream after "
                        "%.1f s, first picture %.1f s after the return\n",
                        o.device + 1, o.killed ? "killed" : "stopped", Seconds(o.out - m_Start),
                        Seconds(o.back - m_Start), o.noticeS, o.pictureS);
    for (const Outage* o : neverNoticed)
        std::printf("  NOT NOTICED: recorder %d stopped at %.0f s for %.0f s\n", o->device + 1,
                    Seconds(o->out - m_Start), Seconds(o->back - o->out));
    const auto whole = m_Latency.Figures(m_Start);
    const auto later = m_Latency.Figures(m_Start + std::chrono::seconds(60));
    std::printf("%-44s %7.1f ms p99 %7.1f ms max   p99 < %.0f ms: %s\n",
                "GUI thread event latency, whole run", whole.first, whole.second, kLatencyGoalMs,
                whole.first < kLatencyGoalMs ? "met" : "NOT met");
    std::printf("%-44s %7.1f ms p99 %7.1f ms max\n", "  after the first minute", later.first,
                later.second);
    std::printf("%-44s %7.0f ms   < %d ms: %s\n", "longest GUI stall, whole run", whole.second,
                kStallMs, whole.second < kStallMs ? "met" : "NOT met");
    const double slope = Slope(m_Resident);
    std::printf("%-44s %+7.3f MB/min over %zu samples   < %.1f MB/min: %s\n",
                "resident memory slope after the first minute", slope, m_Resident.size(),
                kSlopeGoalMBPerMin, slope < kSlopeGoalMBPerMin ? "met" : "NOT met");
    if (m_ResidentFull.size() >= 2) {
        std::printf("%-44s %+7.3f MB/min over %zu samples\n", "  after the alarm list is full",
                    Slope(m_ResidentFull), m_ResidentFull.size());
        std::printf("%-44s %+7.3f MB/min\n", "  heap handed out, after the list is full",
                    Slope(m_HeapFull));
    } else {
        std::printf("  the alarm list was not full for two samples\n");
    }
    std::printf("\n%-22s %12s %12s %12s   goal: flat after the first minute\n", "", "start",
                "1 minute", "end");
    std::printf("%-22s %9.1f MB %9.1f MB %9.1f MB\n", "resident memory", m_AtStart.rssMB,
                m_AtMinute.rssMB, m_AtEnd.rssMB);
    std::printf("%-22s %12ld %12ld %12ld\n", "threads", m_AtStart.threads, m_AtMinute.threads,
                m_AtEnd.threads);
    std::printf("%-22s %12ld %12ld %12ld\n", "file descriptors", m_AtStart.fds, m_AtMinute.fds,
                m_AtEnd.fds);
    std::printf("%-22s %9.1f MB %9.1f MB %9.1f MB\n", "heap handed out", m_AtStart.heapUsedMB,
                m_AtMinute.heapUsedMB, m_AtEnd.heapUsedMB);
    std::printf("%-22s %9.1f MB %9.1f MB %9.1f MB\n", "heap free, kept", m_AtStart.heapFreeMB,
                m_AtMinute.heapFreeMB, m_AtEnd.heapFreeMB);
    std::printf("%-22s %38.1f MB\n", "resident after a trim", m_Trimmed.rssMB);
    std::printf("%-22s %12zu %25zu   (kept up to %zu)\n", "alarm list entries", m_nAlarmRowsStart,
                m_nAlarmRowsEnd, CInfoRealOutputViewTopWnd::MAX_HISTORY);
    std::printf("\nPlayback windows playing: %d at the start, %d at the end; message boxes closed "
                "unanswered: %d; stream ends seen: %ld\n",
                m_nPlaybackStart, m_nPlaybackEnd, m_nBoxes, m_pEnds->Ends());
}

int Soak::Run(QApplication& app)
{
    char pattern[] = "/tmp/soak_benchXXXXXX";
    if (!mkdtemp(pattern))
        Fail("cannot make a temporary directory");
    m_strRoot = pattern;
    m_strApp = m_strRoot + "/app";
    const std::string home = m_strRoot + "/home";
    if (!::Run("mkdir -p '" + m_strApp + "' '" + home + "/Pictures'"))
        Fail("cannot make " + m_strRoot);
    qputenv("HOME", QByteArray::fromStdString(home));
    m_BasePort = FreePorts(m_Random);
    PrepareApplication(m_strApp, m_BasePort);
    m_Channels = ChannelIds(m_strApp, m_DeviceIds);
    for (int d = 0; d < kDevices; ++d)
        StartRecorder(d);
    if (m_nStoppedAtLoginS > 0)
        StopAtLogin(1); // before the accept

    CAppHelper::SetApplicationDir(QString::fromStdString(m_strApp));
    TESSEL_SetExePath(m_strApp.c_str());
    CAppEntry::ApplyGlobalSetup(app);
    CAppEntry::RegisterMetaTypes();
    CAppEntry::QuietDebugLines();
    Step("the main window and the login");
    m_pWindow = new MainWindow;
    LogIn();
    if (!m_pWindow->Initial())
        Fail("the main window did not start");
    m_pWindow->Ready();
    // Two more while the logins are under way (the main window's start blocks this thread).
    std::thread stopper;
    if (m_nStoppedAtLoginS > 0)
        stopper = std::thread([this] {
            const Clock::time_point start = Clock::now();
            std::this_thread::sleep_until(start + std::chrono::milliseconds(150));
            StopAtLogin(7);
            std::this_thread::sleep_until(start + std::chrono::milliseconds(300));
            StopAtLogin(8);
        });
    const bool started = m_pWindow->Start();
    if (stopper.joinable())
        stopper.join();
    if (!started)
        Fail("the main window did not start");
    m_pWindow->ShowHistoryView();
    m_pWindow->move(0, 0);
    m_pWindow->resize(1600, 1000);
    m_pWindow->show();
    WaitFor([&] { return m_pWindow->isVisible(); }, 10000);

    std::map<unsigned int, int> deviceOf;
    for (int d = 0; d < kDevices; ++d)
        deviceOf[m_Channels[d][0]] = d;
    m_pEnds.reset(new StreamEnds(deviceOf));
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->AddObserver(m_pEnds.get());

    Step("four playback windows");
    OpenPlayback();
    Step("16 live cells");
    OpenLive();
    if (m_nStoppedAtLoginS > 0)
        StopAtLogin(15); // its stream asked for
    Step("waiting for every cell's pictures");
    // Every cell playing before the soak starts.
    const long long opened = Ns(Clock::now());
    WaitFor([&] {
        for (int d = 0; d < kDevices; ++d)
            if (m_Pictures[d].Last() <= opened && !Away(d))
                return false;
        return true;
    }, 60000);

    // Cells whose player changed get the observer again; message boxes nobody answers within
    // two seconds are counted and closed.
    QTimer watch;
    QWidget* box = nullptr;
    int boxTicks = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (CLivePreviewOPCtrl* ctrl = LiveCtrl())
            for (int d = 0; d < kDevices; ++d) {
                const int player = ctrl->PlayerOf(d);
                if (player > 0 && player != m_Players[d]) {
                    m_Players[d] = player;
                    ctrl->AddObserver(d, &m_Pictures[d]);
                }
            }
        QWidget* modal = QApplication::activeModalWidget();
        if (!qobject_cast<Vyre_MessageBox*>(modal)) {
            box = nullptr;
            return;
        }
        if (modal != box) {
            box = modal;
            boxTicks = 0;
        } else if (++boxTicks >= 2) {
            ++m_nBoxes;
            static_cast<Vyre_MessageBox*>(modal)->done(0);
            box = nullptr;
        }
    });
    watch.start(1000);

    std::printf("Soak of %d s: %d recorders of %d channels, 16 live cells, %d playback windows, "
                "alarms at 10 a second\n",
                m_nSeconds, kDevices, kChannels, m_nPlaybackStart);
    std::printf("%8s %10s %10s %10s %10s %9s %9s %9s\n", "time", "X pictures", "X moving",
                "decoding", "out", "RSS MB", "heap MB", "free MB");
    m_Start = Clock::now();
    m_nAlarmRowsStart = AlarmRows();
    QTimer alarmRows;
    QObject::connect(&alarmRows, &QTimer::timeout, [this] { m_nAlarmRowsNow = AlarmRows(); });
    alarmRows.start(1000);
    m_AtStart = ReadProcess();
    m_Latency.Start(m_nSeconds);
    m_Stalls.Start(m_Start);
    std::thread driver([this, &app] {
        Drive();
        QMetaObject::invokeMethod(&app, [this, &app] {
            m_nPlaybackEnd = m_PlaybackWindows();
            m_nAlarmRowsEnd = AlarmRows();
            app.quit();
        }, Qt::QueuedConnection);
    });
    app.exec();
    driver.join();
    watch.stop();
    m_Stalls.Stop();
    Report();
    m_Stalls.Report(stdout, kStallMs);

    for (const Outage& o : m_Outages)
        if (!o.returned && !o.killed)
            m_Sims[o.device]->Signal(SIGCONT);
    m_pWindow->QuitWithoutQuestions();
    QTimer::singleShot(30000, &app, &QApplication::quit);
    app.exec();
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->DeleteObserver(m_pEnds.get());
    delete m_pWindow;
    for (auto& sim : m_Sims)
        sim.reset();
    ::Run("rm -rf '" + m_strRoot + "'");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 600;
    unsigned int seed = 60;
    int stoppedAtLoginS = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::max(60, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed"))
            seed = static_cast<unsigned int>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--stopped-at-login"))
            stoppedAtLoginS = std::max(0, std::atoi(argv[i + 1]));
        else
            Fail("usage: soak_bench [--seconds S] [--seed N] [--stopped-at-login S]");
    }
    // The process is set up as the program's main sets it up: its heap, its drawing, its signals.
    CAppEntry::PrepareProcess();
    QCoreApplication::setApplicationName(QString::fromLatin1(CAppEntry::APP_NAME));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Soak soak(seconds, seed, stoppedAtLoginS);
    return soak.Run(app);
}
