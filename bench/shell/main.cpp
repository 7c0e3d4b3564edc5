// The GUI thread while 16 and 36 cells of a playback view report pictures at 25 frames a second
// through the view window's frame observer (one decoder thread per cell, as the media library
// calls it), beside the same loop with no cell reporting; and while PTZ commands (a press and a
// release every 20 ms) and a device test login wait on simulated devices that never answer
// ("silent device"). Figures: how late a probe posted to the GUI thread every 5 ms runs
// (median, 99th percentile, maximum), allocations per second, and the resident memory at the
// start and the end of each run.
//
// Usage: shell_frame_bench [seconds per run, 5 by default]
#include "LiveTestSupport.h"
#include "live/CAppPTZCtrl.h"
#include "live/CSinglePlay.h"
#include "app/CAppEntry.h"
#include "shell/CClientViewWidget.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "playback/CPlaybackViewWnd.h"
#include "shell/CViewElement.h"
#include "app/CViewPlaybackFactory.h"

#include "CSimDevice.h"
#include "Courier.h"
#include "Lexa.h"
#include "Pylon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<unsigned long long> g_allocations(0);

class CellPlayer : public CSinglePlay
{
public:
    explicit CellPlayer(unsigned int cell)
    {
        m_dwVideoStreamID = 1000 + cell;
        SetItemData(cell);
    }
    bool GetPictureSize(int*, int*) override { return false; }
    bool SetDisplayRegion(tagRECT*) override { return false; }
    bool ResetDisplayRegion() override { return false; }
};

long ResidentKiB()
{
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct RunFigures
{
    int cells;
    double medianMs;
    double p99Ms;
    double maxMs;
    double allocationsPerSecond;
    long residentStartKiB;
    long residentEndKiB;
    unsigned long long frames;
};

// One measured run: the probe on the GUI thread of `window` while the load set up before it
// runs; `cells` decoder threads report pictures through the playback view window.
RunFigures Run(CPlaybackViewWnd* window, int cells, int seconds)
{
    RunFigures figures = {cells, 0, 0, 0, 0, 0, 0, 0};
    std::atomic<bool> running(true);
    std::atomic<unsigned long long> frames(0);
    std::vector<std::thread> decoders;
    for (int cell = 0; cell < cells; ++cell) {
        decoders.emplace_back([&, cell] {
            CellPlayer player(static_cast<unsigned int>(cell));
            CDecodeFrameData picture(nullptr, 0, 0);
            picture.m_dwKind = CDecodeFrameData::KIND_PICTURE;
            // Cells start spread over one frame interval, as streams do.
            auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(cell * 1111);
            tuint64 time = (1709640000ULL + 11644473600ULL) * 10000000ULL;
            while (running) {
                std::this_thread::sleep_until(next);
                next += std::chrono::milliseconds(40);
                time += 400000;
                picture.m_ullTime = time;
                window->Update(&picture, &player);
                ++frames;
            }
        });
    }

    std::vector<double> lateness;
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> probing(true);
    std::thread prober([&] {
        while (probing) {
            const qint64 posted = clock.nsecsElapsed();
            QMetaObject::invokeMethod(
                window, [&lateness, &clock, posted] {
                    lateness.push_back((clock.nsecsElapsed() - posted) / 1e6);
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    // One second to settle, then the measured span.
    QTimer::singleShot(1000, [&] {
        lateness.clear();
        frames = 0;
        g_allocations = 0;
        figures.residentStartKiB = ResidentKiB();
    });
    QTimer::singleShot(1000 + seconds * 1000, [&] {
        figures.allocationsPerSecond = static_cast<double>(g_allocations) / seconds;
        figures.frames = frames;
        figures.residentEndKiB = ResidentKiB();
        QApplication::exit(0);
    });
    QApplication::exec();
    probing = false;
    prober.join();
    running = false;
    for (std::thread& t : decoders)
        t.join();
    QCoreApplication::processEvents();

    std::sort(lateness.begin(), lateness.end());
    if (!lateness.empty()) {
        figures.medianMs = lateness[lateness.size() / 2];
        figures.p99Ms = lateness[std::min(lateness.size() - 1, lateness.size() * 99 / 100)];
        figures.maxMs = lateness.back();
    }
    return figures;
}

// Simulated devices that never answer: a recorder that logged in and then leaves every PTZ move
// unanswered (the stops wait behind the moves), and one that reads logins and never answers
// them. While they live, a GUI
// timer presses and releases a direction every 20 ms and a test login is always under way.
class CSilentDevices
{
public:
    bool Start()
    {
        m_recorder = live_test::StartSim(1);
        devsim::CSimDeviceConfig quiet;
        quiet.silentLogin = true;
        m_login.reset(new devsim::CSimDevice(quiet));
        if (!m_recorder || !m_login->Start())
            return false;
        // Held, and refused at the end: the device SDK then stops without waiting out its limit.
        m_recorder->SetHandler(0xB01, m_held.Handler());
        live_test::Recorder r;
        r.nodeID = 1000;
        r.port = m_recorder->GetPort();
        m_channel = r.Channel(0);
        if (!m_rig.Start({r}) ||
            !live_test::WaitFor([] { return COURIER_GetConnectState(1000) != 0; }))
            return false;
        QObject::connect(&m_ptzTimer, &QTimer::timeout, [this] {
            CAppPTZCtrl* ptz = CAppPTZCtrl::GetInstance();
            if (m_bPressed)
                ptz->PTZControlStop(m_channel);
            else
                ptz->PTZControlLeft(m_channel, 4);
            m_bPressed = !m_bPressed;
        });
        QObject::connect(&m_loginTimer, &QTimer::timeout, [this] {
            if (m_bLoginUnderWay)
                return;
            m_bLoginUnderWay = true;
            char address[] = "127.0.0.1";
            char user[] = "admin";
            char password[] = "123456";
            PYLON_TestLoginDev(0x102, address, m_login->GetPort(), user, password, nullptr, &m_answer);
        });
        m_ptzTimer.start(20);
        m_loginTimer.start(100);
        return true;
    }
    void Stop()
    {
        m_ptzTimer.stop();
        m_loginTimer.stop();
        m_held.Release();
        m_rig.Shutdown();
        CSingleton<CAppPTZCtrl>::ReleaseInstance();
        if (m_recorder)
            m_recorder->Stop();
        if (m_login)
            m_login->Stop();
    }
    unsigned long long Logins() const { return m_login ? m_login->GetStats().logins : 0; }

private:
    class CLoginAnswer : public CWaitObserver
    {
    public:
        explicit CLoginAnswer(std::atomic<bool>& underWay) : m_underWay(underWay) {}
        void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override
        {
            m_underWay = false;
        }

    private:
        std::atomic<bool>& m_underWay;
    };

    live_test::CHeldReply m_held;
    std::unique_ptr<devsim::CSimDevice> m_recorder;
    std::unique_ptr<devsim::CSimDevice> m_login;
    live_test::CLiveRig m_rig;
    unsigned int m_channel = 0;
    QTimer m_ptzTimer;
    QTimer m_loginTimer;
    bool m_bPressed = false;
    std::atomic<bool> m_bLoginUnderWay{false};
    CLoginAnswer m_answer{m_bLoginUnderWay};
};

} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CAppEntry::RegisterMetaTypes();
    LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);

    QWidget window;
    window.resize(1280, 800);
    CFrameTabCtrl* tabs = new CFrameTabCtrl(&window);
    CClientViewWidget* area = new CClientViewWidget(&window);
    area->setGeometry(0, 55, 1280, 700);
    ViewFactoryMap factories;
    factories[2] = new CViewPlaybackFactory;
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    manager->InitialViewFrame(area, &factories, tabs);
    manager->CreateView(4322, 2, QStringLiteral("Playback"));
    manager->SwitchViewMode(4322, 2);
    manager->ShowView(4322);
    window.show();
    auto* view = qobject_cast<CPlaybackViewWnd*>(manager->GetViewContentByID(4322)->m_pViewUI);

    std::printf("GUI thread with cells reporting pictures at 25 fps through the frame observer "
                "(%d s per run; one frame interval is 40 ms)\n", seconds);
    std::printf("%-22s %10s %10s %10s %14s %12s %12s %10s\n", "run", "median ms", "p99 ms",
                "max ms", "allocs/s", "RSS start", "RSS end", "frames/s");
    auto print = [seconds](const char* name, const RunFigures& f) {
        std::printf("%-22s %10.3f %10.3f %10.3f %14.0f %9ld KiB %9ld KiB %10.0f\n", name,
                    f.medianMs, f.p99Ms, f.maxMs, f.allocationsPerSecond, f.residentStartKiB,
                    f.residentEndKiB, static_cast<double>(f.frames) / seconds);
    };
    for (int cells : {0, 16, 36})
        print(cells == 0 ? "reference: no cells" : cells == 16 ? "16 cells" : "36 cells",
              Run(view, cells, seconds));

    CSilentDevices silent;
    if (silent.Start()) {
        const RunFigures f = Run(view, 0, seconds);
        print("silent device", f);
        std::printf("silent device: PTZ commands and test logins wait on devices that never "
                    "answer (%llu logins read); goal p99 < 20 ms, max < 100 ms\n",
                    silent.Logins());
    } else {
        std::printf("silent device: the simulated devices did not start\n");
    }
    silent.Stop();
    manager->Quit();
    for (auto& entry : factories)
        delete entry.second;
    CMonitorViewManager::ReleaseInstance();
    return 0;
}
