// playback_rate_bench: how fast recorded time goes by in playback windows at normal speed, as
// recorded seconds per wall second, for 1, 4 and 16 windows: on the synchronised playback page
// (one multi-channel stream of the recorder, its start-together group, the page's pacing check
// once a second) beside the playback page (a stream per window) in the same run. Both pages are
// built as the program builds them: their video pane acknowledges the shown pictures to the
// device, and a stand-in for the view window hands every shown picture's time and the stream
// controllers' answers to the page on the user-interface thread, as the view windows do. A
// simulated 16-channel DVR (in this process) keeps recordings and sends H.264 CIF at 25 frames a
// second, paced by the acknowledgements. Windows are native X11 windows when DISPLAY is set
// (else offscreen: played, not drawn).
//
// Per window the rate is the recorded time its pictures moved on over the measured span,
// divided by the span; printed: the slowest window, the mean and the fastest. Target: 0.98 or
// more at normal speed.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" playback_rate_bench [--seconds S] [--warmup W]
#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/CDevSynPlaybackOPCtrl.h"
#include "playback/CPlaybackViewEvents.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "playback/DevSynPBViewTopWnd.h"
#include "playback/PlaybackViewTopWnd.h"
#include "playback/PlaybackVideo.h"
#include "CPlayerManager.h"
#include "LiveTestSupport.h"
#include "PlaybackTestSupport.h"

#include "BenchRun.h"
#include "BenchStats.h"

#include "CSimDevice.h"
#include "Courier.h"
#include "Lexa.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using event_notify_param = MV_INTERACTION_DEF::event_notify_param;
using playback_test::kDay;
using playback_test::kRecorder;

const int kChannels = 16;
// Every channel of the simulator records without a gap from 12:00 to 18:00.
const unsigned long long kNoon = kDay + 12 * 3600;
const unsigned long long kDayEnd = kDay + 86399;
const unsigned int kAllTypes = 0xFFFF;
const unsigned int kSyncView = 3101;
const unsigned int kPlaybackView = 2101;
const int kWindowCounts[] = {1, 4, 16};

unsigned int Channel(int index)
{
    return kRecorder + 1 + static_cast<unsigned int>(index);
}

using bench::Run;
using bench::RunUntil;

// What a view window does for its page: every shown picture's time, and the stream
// controller's answers (788 search answered, 772/773 stream accepted or refused, 786 the
// records of a search), reach the page on the user-interface thread. It also notes the latest
// frame time each window showed.
class CViewStandIn : public QObject,
                     public CSyncObserver<CDecodeFrameData*>,
                     public CObserver<event_notify_param>
{
public:
    struct Hooks {
        std::function<void(tuint32, const QByteArray&)> requestResult;
        std::function<void(int, const QByteArray&)> frameTime;
        std::function<void(tuint32, tuint32)> searchAnswered;
        std::function<PlaybackTimeSlider*()> timeSlider;
    };

    explicit CViewStandIn(Hooks hooks)
        : m_hooks(std::move(hooks)), m_latest(CCompatiblePlaybackOPCtrl::MAX_WINDOWS, 0)
    {
    }
    ~CViewStandIn() override { DetachFromAll(); }

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override
    {
        int cell = -1;
        const QByteArray record = CPlaybackViewEvents::MakeFrameTimeRecord(frame, source, cell);
        if (record.isEmpty())
            return;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (cell >= 0 && cell < static_cast<int>(m_latest.size()))
                m_latest[static_cast<size_t>(cell)] = frame->m_ullTime;
        }
        QMetaObject::invokeMethod(
            this, [this, cell, record] { m_hooks.frameTime(cell, record); }, Qt::QueuedConnection);
    }

    void Update(event_notify_param event, CObservable<event_notify_param>*) override
    {
        switch (event.dwEvent) {
        case 772:
        case 773: {
            const QByteArray record = CPlaybackViewEvents::MakeRequestRecord(event);
            QMetaObject::invokeMethod(
                this, [this, event, record] { m_hooks.requestResult(event.dwEvent, record); },
                Qt::QueuedConnection);
            return;
        }
        case 788:
            QMetaObject::invokeMethod(
                this,
                [this, event] {
                    m_hooks.searchAnswered(static_cast<tuint32>(event.ullParam1),
                                           static_cast<tuint32>(event.ullParam2));
                },
                Qt::QueuedConnection);
            return;
        case 786:
            CPlaybackViewEvents::ShowEventListOnGui(this, event, m_hooks.timeSlider);
            return;
        default:
            return;
        }
    }

    // The latest frame time the window showed, 100-ns units; 0 before its first picture.
    unsigned long long Latest(int window)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_latest[static_cast<size_t>(window)];
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::fill(m_latest.begin(), m_latest.end(), 0);
    }

private:
    Hooks m_hooks;
    std::mutex m_lock;
    std::vector<unsigned long long> m_latest;
};

struct Rate {
    bool ok = false;
    double slowest = 0;
    double mean = 0;
    double fastest = 0;
};

// Waits for every window's first picture, lets the windows play the warm-up, then measures.
Rate Measure(CViewStandIn& view, int windows, double warmup, double seconds)
{
    Rate r;
    if (!RunUntil(
            [&] {
                for (int i = 0; i < windows; ++i)
                    if (view.Latest(i) == 0)
                        return false;
                return true;
            },
            60000))
        return r;
    Run(static_cast<int>(warmup * 1000));
    std::vector<unsigned long long> from(static_cast<size_t>(windows));
    for (int i = 0; i < windows; ++i)
        from[static_cast<size_t>(i)] = view.Latest(i);
    const Clock::time_point start = Clock::now();
    Run(static_cast<int>(seconds * 1000));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> rates;
    for (int i = 0; i < windows; ++i)
        rates.push_back(static_cast<double>(view.Latest(i) - from[static_cast<size_t>(i)]) / 1e7 /
                        wall);
    r.slowest = *std::min_element(rates.begin(), rates.end());
    r.fastest = *std::max_element(rates.begin(), rates.end());
    double sum = 0;
    for (double rate : rates)
        sum += rate;
    r.mean = sum / static_cast<double>(rates.size());
    r.ok = true;
    return r;
}

// The view window's hooks into a page; requestResult: the page's slot for 772 and 773.
template <class Page, class RequestSlot>
CViewStandIn::Hooks PageHooks(Page& page, RequestSlot requestResult)
{
    CViewStandIn::Hooks hooks;
    hooks.requestResult = [&page, requestResult](tuint32 code, const QByteArray& record) {
        (page.*requestResult)(code, record);
    };
    hooks.frameTime = [&page](int cell, const QByteArray& record) {
        page.slot_UpdateTimeByFrame(cell, record);
    };
    hooks.searchAnswered = [&page](tuint32 stream, tuint32 channel) {
        page.slot_NotifyDeviceEventDataReach(stream, channel);
    };
    hooks.timeSlider = [&page] { return page.GetTimeSlider(); };
    return hooks;
}

// The synchronised playback page with its controller.
class CSyncPage
{
public:
    CSyncPage() : m_page(nullptr, kSyncView), m_ctrl(kSyncView)
    {
        m_view.reset(new CViewStandIn(PageHooks(m_page, &DevSynPBViewTopWnd::slot_RequestResult)));
        m_page.resize(1280, 960);
        m_ctrl.InitialGrid(m_page.DisplayArea());
        m_ctrl.LoadInfo();
        m_ctrl.AttachObserver(m_view.get());
        m_page.SetViewOPCtrl(&m_ctrl);
        m_page.show();
        m_page.GetTimeSlider()->resetByCount(kChannels, false);
        CAppDevSynPlaybackStreamCtrl::GetInstance()->AddObserver(m_view.get());
    }
    ~CSyncPage()
    {
        CAppDevSynPlaybackStreamCtrl::GetInstance()->DeleteObserver(m_view.get());
        m_ctrl.Quit();
        m_ctrl.DetachObserver(m_view.get());
    }

    // Channels 0 .. windows-1 in the windows, from noon, each joining the recorder's stream.
    bool Open(int windows)
    {
        m_view->Clear();
        m_ctrl.SetDivideMode(windows);
        for (int i = 0; i < windows; ++i)
            if (!m_ctrl.OpenRecStream(i, Channel(i), kNoon, kDayEnd, kAllTypes))
                return false;
        return true;
    }
    void Close()
    {
        m_ctrl.CloseAllStream();
        Run(300);
    }
    CViewStandIn& View() { return *m_view; }

private:
    DevSynPBViewTopWnd m_page;
    CDevSynPlaybackOPCtrl m_ctrl;
    std::unique_ptr<CViewStandIn> m_view;
};

// The playback page with its controller.
class CPlaybackPage
{
public:
    CPlaybackPage() : m_page(nullptr, kPlaybackView), m_ctrl(kPlaybackView)
    {
        m_view.reset(
            new CViewStandIn(PageHooks(m_page, &PlaybackViewTopWnd::slot_ProcessRequestResult)));
        m_page.resize(1280, 960);
        m_ctrl.InitialGrid(m_page.GetVideo()->DisplayArea(), m_view.get());
        m_ctrl.LoadInfo();
        m_page.SetViewOPCtrl(&m_ctrl);
        m_page.show();
        m_page.GetTimeSlider()->resetByCount(kChannels, false);
        CAppPlaybackStreamCtrl::GetInstance()->AddObserver(m_view.get());
    }
    ~CPlaybackPage()
    {
        CAppPlaybackStreamCtrl::GetInstance()->DeleteObserver(m_view.get());
        m_ctrl.Quit();
    }

    bool Open(int windows)
    {
        m_view->Clear();
        m_ctrl.SetDivideMode(windows);
        for (int i = 0; i < windows; ++i)
            if (!m_ctrl.OpenRecStream(Channel(i), kNoon, kDayEnd, i, kAllTypes, 0xC05))
                return false;
        return true;
    }
    void Close()
    {
        m_ctrl.CloseAllStream();
        Run(300);
    }
    CViewStandIn& View() { return *m_view; }

private:
    PlaybackViewTopWnd m_page;
    CCompatiblePlaybackOPCtrl m_ctrl;
    std::unique_ptr<CViewStandIn> m_view;
};

template <class Page>
Rate MeasurePage(Page& page, int windows, double warmup, double seconds)
{
    Rate r;
    if (page.Open(windows))
        r = Measure(page.View(), windows, warmup, seconds);
    page.Close();
    return r;
}

void PrintRate(const char* page, int windows, const Rate& r)
{
    if (r.ok)
        std::printf("  %-22s %3d   %7.3f %7.3f %7.3f\n", page, windows, r.slowest, r.mean,
                    r.fastest);
    else
        std::printf("  %-22s %3d   not every window showed pictures\n", page, windows);
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 20.0;
    double warmup = 5.0;
    if (!bench::ReadSpan(argc, argv, seconds, warmup))
        return 2;
    const bool x11 = bench::ChoosePlatform();
    static int qtArgc = 1;
    static char name[] = "playback_rate_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);

    devsim::CSimDeviceConfig config;
    config.channels = kChannels;
    config.clipH264 = PLAYBACK_RATE_CLIP;
    config.hevcStreamTypes.clear();
    devsim::CSimDevice sim(config);
    live_test::CLiveRig rig;
    live_test::Recorder recorder;
    recorder.nodeID = kRecorder;
    recorder.channels = kChannels;
    CStreamCtrlConcreteFactory factory;
    bool started = sim.Start();
    recorder.port = sim.GetPort();
    started = started && rig.Start({recorder}) &&
              live_test::WaitFor([] { return COURIER_GetConnectState(kRecorder) != 0; }) &&
              CPlayerManager::GetInstance()->Initial(0, &factory);
    if (!started) {
        std::fprintf(stderr, "the simulated recorder or the client did not start\n");
        return 1;
    }
    CAppPlaybackStreamCtrl::GetInstance()->Ready();
    CAppDevSynPlaybackStreamCtrl::GetInstance()->Ready();

    std::printf("windows: %s; %ld processors online; %.0f s measured after %.0f s of warm-up; the "
                "machine may be shared\n",
                x11 ? "X11" : "offscreen (played, not drawn)", sysconf(_SC_NPROCESSORS_ONLN),
                seconds, warmup);
    std::printf(
        "\nRecorded seconds per wall second at normal speed, H.264 CIF at 25 frames a second "
        "from a simulated\n%d-channel DVR (target: 0.98 or more); per page and window count "
        "the slowest window, the mean\nand the fastest. The playback page (a stream per "
        "window) is the reference.\n",
        kChannels);
    std::printf("  %-22s %3s   %7s %7s %7s\n", "page", "win", "slowest", "mean", "fastest");
    int status = 0;
    std::vector<Rate> sync;
    {
        CSyncPage page;
        for (int windows : kWindowCounts) {
            sync.push_back(MeasurePage(page, windows, warmup, seconds));
            PrintRate("synchronised playback", windows, sync.back());
            std::fflush(stdout);
        }
    }
    {
        CPlaybackPage page;
        for (int windows : kWindowCounts) {
            const Rate r = MeasurePage(page, windows, warmup, seconds);
            PrintRate("playback", windows, r);
            std::fflush(stdout);
            if (!r.ok)
                status = 1;
        }
    }
    for (const Rate& r : sync)
        if (!r.ok)
            status = 1;

    CAppDevSynPlaybackStreamCtrl::GetInstance()->UnReady();
    CAppPlaybackStreamCtrl::GetInstance()->UnReady();
    rig.Shutdown();
    QCoreApplication::processEvents();
    CPlayerManager::GetInstance()->Quit();
    CPlayerManager::ReleaseInstance();
    CAppPlaybackStreamCtrl::GetInstance()->Quit();
    CAppPlaybackStreamCtrl::ReleaseInstance();
    CAppDevSynPlaybackStreamCtrl::ReleaseInstance();
    sim.Stop();
    return status;
}
