// sync_playback_bench: the program's synchronised playback of one recorder's channels, beside
// the media library's start-together group, in one process. A simulated 16-channel DVR (in this
// process) keeps recordings and sends H.264 CIF at 25 frames a second; the synchronised view
// controller opens 16 windows on its one multi-channel stream while a stand-in for the page
// hands every shown frame time to the controller on the user-interface thread and runs its
// pacing check once a second, as the page does. Windows are native X11 windows when DISPLAY is
// set (else offscreen: played, not drawn).
//
// Figures:
// - how far apart the 16 windows show the same moment: per picture the spread of the instants
//   the windows showed it, and every 5 ms the spread of the frame times on screen (p50, p99,
//   max); beside them a start-together group of 16 media library ports fed the same clip from
//   memory, drawn into windows of the same size, in the same run;
// - two recorders, the second one's playback held back 3 s by the simulator: when its first
//   picture came, at which pacing check the other stream was held, and when the two windows
//   showed times within one second of each other again;
// - a speed change on the 16 windows (as the pane's speed slider makes it): the time the
//   user-interface thread spent in it.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" sync_playback_bench [--seconds S] [--warmup W]
#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CDevSynPlaybackOPCtrl.h"
#include "playback/CPlaybackViewEvents.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "CPlayerManager.h"
#include "CShownFrames.h"
#include "LiveTestSupport.h"
#include "PlaybackTestSupport.h"

#include "BenchRun.h"
#include "BenchStats.h"

#include "CPacketBuilder.h"
#include "CPFTime.h"
#include "CSimDevice.h"
#include "CStreamClip.h"
#include "Courier.h"
#include "Vesko.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using playback_test::kDay;
using playback_test::kRecorder;

const unsigned int kHeldRecorder = 2000;
const int kWindows = 16;
const unsigned long long kTen = kDay + 10 * 3600; // within the simulator's day of recordings
const unsigned int kAllTypes = 0xFFFF;
const unsigned int kHoldMs = 3000;
const int kSpeedRounds = 3;
const double kSampleMs = 5.0;
const int kGridWidth = 1280;
const int kGridHeight = 960;

unsigned int Channel(unsigned int recorder, int index)
{
    return recorder + 1 + static_cast<unsigned int>(index);
}

// The calling thread's processor time, ms: beside a span's wall time it tells work from waiting
// (for locks, other threads or a processor of a shared machine).
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

using bench::Run;
using bench::RunUntil;

// What the page does with the players' decoded pictures: the frame time goes to the view
// controller on the user-interface thread (copied into a record first). Every picture shown
// is noted with its window.
class CPageFrames : public QObject, public CSyncObserver<CDecodeFrameData*>
{
public:
    CPageFrames(CDevSynPlaybackOPCtrl* ctrl, CShownFrames* shown) : m_pCtrl(ctrl), m_pShown(shown) {}
    ~CPageFrames() override { DetachFromAll(); }

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override
    {
        int window = -1;
        const QByteArray record = CPlaybackViewEvents::MakeFrameTimeRecord(frame, source, window);
        if (record.isEmpty())
            return;
        m_pShown->Note(window, frame->m_ullTime);
        QMetaObject::invokeMethod(
            this,
            [this, window, record] {
                tuint32 stream = 0;
                tuint64 seconds = 0;
                if (CPlaybackViewEvents::ReadFrameTimeRecord(record, stream, seconds) &&
                    m_pCtrl->GetStreamIDByIndex(window) == stream)
                    m_pCtrl->UpdateSynPlaybackInfo(window, seconds);
            },
            Qt::QueuedConnection);
    }

private:
    CDevSynPlaybackOPCtrl* m_pCtrl;
    CShownFrames* m_pShown;
};

struct Skew {
    double pictures = 0; // pictures shown a second, all windows
    std::vector<double> instants;
    std::vector<double> onScreen;
};

Skew SkewOf(const std::vector<CShownFrames::Shown>& shown, double seconds)
{
    Skew s;
    s.pictures = seconds > 0 ? static_cast<double>(shown.size()) / seconds : 0.0;
    s.instants = CShownFrames::InstantSpreads(shown, kWindows);
    s.onScreen = CShownFrames::OnScreenSpreads(shown, kWindows, kSampleMs);
    return s;
}

// The clip as stream frames of a file stream at 25 frames a second from 10:00:00 of the day,
// played round for the seconds given.
std::vector<std::vector<unsigned char>> ClipFrames(const std::string& clipPath, double seconds)
{
    std::vector<std::vector<unsigned char>> frames;
    CStreamClip clip;
    if (!clip.Load(clipPath, false) || clip.Units().empty())
        return frames;
    const tuint64 frame100ns = 40 * 10000ULL;
    const tuint64 base = CPFTime(kTen).GetFileTime();
    const size_t count = static_cast<size_t>(seconds * 25);
    for (size_t i = 0; i < count; ++i) {
        const CStreamClip::AccessUnit& unit = clip.Units()[i % clip.Units().size()];
        frames.push_back(CPacketBuilder::Build(
            CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, 352, 288, i * frame100ns,
                                  base + i * frame100ns, static_cast<tuint32>(i)),
            unit.bytes));
    }
    return frames;
}

// A start-together group of media library ports in native windows of the grid's cell size, fed
// the same frames from memory by one thread, a frame of each port in turn.
class CReferenceGroup
{
public:
    ~CReferenceGroup() { Stop(); }

    bool Start(const std::vector<std::vector<unsigned char>>* frames, CShownFrames* shown)
    {
        if (!VESKO_Initial())
            return false;
        m_bVesko = true;
        if (!VESKO_CreateSyncStartPlay(m_group))
            return false;
        m_host.reset(new QWidget);
        m_host->setGeometry(0, 0, kGridWidth, kGridHeight);
        m_host->show();
        const int width = kGridWidth / 4;
        const int height = kGridHeight / 4;
        for (int i = 0; i < kWindows; ++i) {
            Port port;
            port.shown = shown;
            port.window = i;
            port.view.reset(new QWidget(m_host.get()));
            port.view->setAttribute(Qt::WA_NativeWindow);
            port.view->setGeometry((i % 4) * width, (i / 4) * height, width, height);
            port.view->show();
            m_ports.push_back(std::move(port));
        }
        for (Port& port : m_ports) {
            if (!VESKO_CreatePort(port.id) || !VESKO_SetStreamOpenMode(port.id, VESKO_STREAM_FILE) ||
                !VESKO_OpenSyncStartStream(port.id, 0, m_group))
                return false;
            VESKO_SetDisplayCBFun(port.id, &CReferenceGroup::Displayed, &port);
            VESKO_Play(port.id, reinterpret_cast<void*>(port.view->winId()));
        }
        m_bFeeding = true;
        m_feeder = std::thread([this, frames] { Feed(*frames); });
        return true;
    }

    void Stop()
    {
        m_bFeeding = false;
        if (m_feeder.joinable())
            m_feeder.join();
        for (Port& port : m_ports)
            if (port.id != -1) {
                VESKO_Stop(port.id);
                VESKO_CloseStream(port.id);
                VESKO_DestroyPort(port.id);
                port.id = -1;
            }
        m_ports.clear();
        if (m_group != -1)
            VESKO_DestroySyncStartPlay(m_group);
        m_group = -1;
        m_host.reset();
        if (m_bVesko)
            VESKO_Quit();
        m_bVesko = false;
    }

private:
    struct Port {
        int id = -1;
        int window = 0;
        CShownFrames* shown = nullptr;
        std::unique_ptr<QWidget> view;
    };

    static void Displayed(int, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user)
    {
        if (frame.bAudio || !frame.pData)
            return;
        const Port* port = static_cast<const Port*>(user);
        port->shown->Note(port->window, info.ullTime);
    }

    void Feed(const std::vector<std::vector<unsigned char>>& frames)
    {
        for (const std::vector<unsigned char>& frame : frames)
            for (const Port& port : m_ports)
                while (!VESKO_InputData(port.id, frame.data(), static_cast<int>(frame.size()))) {
                    if (!m_bFeeding)
                        return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
    }

    bool m_bVesko = false;
    int m_group = -1;
    std::unique_ptr<QWidget> m_host;
    std::vector<Port> m_ports;
    std::atomic<bool> m_bFeeding{false};
    std::thread m_feeder;
};

// The held-recorder figures.
struct Held {
    bool ok = false;
    double firstPictureMs = 0; // the held recorder's first picture after the open
    int heldAtCheck = 0;       // the pacing check, counted from that picture, that held the other
    double togetherMs = 0;     // from that picture until both show times within one second
    int togetherAtCheck = 0;   // the pacing checks run by then
};

class CSyncRoad
{
public:
    bool Start(const std::string& clip)
    {
        devsim::CSimDeviceConfig config;
        config.channels = kWindows;
        config.clipH264 = clip;
        config.hevcStreamTypes.clear();
        m_sim.reset(new devsim::CSimDevice(config));
        devsim::CSimDeviceConfig held = config;
        held.channels = 1;
        held.playbackStartDelayMs = kHoldMs;
        m_held.reset(new devsim::CSimDevice(held));
        if (!m_sim->Start() || !m_held->Start())
            return false;
        live_test::Recorder recorder;
        recorder.nodeID = kRecorder;
        recorder.channels = kWindows;
        recorder.port = m_sim->GetPort();
        live_test::Recorder other;
        other.nodeID = kHeldRecorder;
        other.channels = 1;
        other.port = m_held->GetPort();
        if (!m_rig.Start({recorder, other}))
            return false;
        if (!live_test::WaitFor([] {
                return COURIER_GetConnectState(kRecorder) != 0 &&
                       COURIER_GetConnectState(kHeldRecorder) != 0;
            }))
            return false;
        if (!CPlayerManager::GetInstance()->Initial(0, &m_factory))
            return false;
        CAppDevSynPlaybackStreamCtrl::GetInstance()->Ready();
        m_page.reset(new playback_test::CPageStandIn);
        m_host.reset(new QWidget);
        m_host->setGeometry(0, 0, kGridWidth, kGridHeight);
        m_host->show();
        m_ctrl.reset(new CDevSynPlaybackOPCtrl(3001));
        if (!m_ctrl->InitialGrid(m_host.get()))
            return false;
        m_ctrl->LoadInfo();
        m_frames.reset(new CPageFrames(m_ctrl.get(), &m_shown));
        m_ctrl->AttachObserver(m_frames.get());
        QObject::connect(&m_pacing, &QTimer::timeout, [this] {
            m_ctrl->CheckSynPlayback();
            ++m_checks;
        });
        m_pacing.start(1000);
        return true;
    }

    void Stop()
    {
        m_pacing.stop();
        if (m_ctrl) {
            m_ctrl->Quit();
            m_ctrl->DetachObserver(m_frames.get());
        }
        m_frames.reset();
        m_ctrl.reset();
        m_host.reset();
        m_page.reset();
        CAppDevSynPlaybackStreamCtrl::GetInstance()->UnReady();
        m_rig.Shutdown();
        QCoreApplication::processEvents();
        CPlayerManager::GetInstance()->Quit();
        CPlayerManager::ReleaseInstance();
        CAppDevSynPlaybackStreamCtrl::ReleaseInstance();
        m_held->Stop();
        m_sim->Stop();
    }

    // The 16 channels in the 16 windows, each joining the recorder's one stream; true once every
    // window shows pictures.
    bool OpenSixteen()
    {
        m_ctrl->SetDivideMode(kWindows);
        for (int i = 0; i < kWindows; ++i)
            if (!m_ctrl->OpenRecStream(i, Channel(kRecorder, i), kTen, kDay + 86399, kAllTypes))
                return false;
        return RunUntil(
            [this] {
                for (int i = 0; i < kWindows; ++i)
                    if (m_shown.Latest(i) < 0)
                        return false;
                return true;
            },
            60000);
    }

    Skew Measure(double seconds, double warmup)
    {
        Run(static_cast<int>(warmup * 1000));
        m_shown.Take();
        m_shown.Collect(true);
        const Clock::time_point start = Clock::now();
        Run(static_cast<int>(seconds * 1000));
        m_shown.Collect(false);
        return SkewOf(m_shown.Take(), std::chrono::duration<double>(Clock::now() - start).count());
    }

    // As the pane's speed slider does it: every window's player or group walked to the speed.
    // The user-interface thread's ms; false when a window with a picture did not reach it.
    bool ChangeSpeed(int speed, double& ms, double& cpuMs)
    {
        CPlayerManager* players = CPlayerManager::GetInstance();
        const double cpuBefore = ThreadCpuMs();
        ms = bench::Ms([&] {
            CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator windows(m_ctrl.get());
            while (windows.HasNext()) {
                windows.GetNext();
                int port = -1;
                unsigned int stream = 0;
                if (!windows.IsHasImage() || !windows.GetPortID(port) || !windows.GetStreamID(stream))
                    continue;
                const int group = players->GetSynPortByPlayPort(port);
                m_ctrl->PlayToSpecialSpeed(group >= 0 ? group : port, stream, speed);
            }
        });
        cpuMs = ThreadCpuMs() - cpuBefore;
        for (int i = 0; i < kWindows; ++i) {
            CDevSynPlaybackOPCtrl::PlayBackInfo info;
            if (!m_ctrl->GetPlayBackInfo(i, info) || info.nPort < 0)
                return false;
            const int group = players->GetSynPortByPlayPort(info.nPort);
            if (players->GetPlayRate(group >= 0 ? group : info.nPort) != speed)
                return false;
        }
        return true;
    }

    // Window 0 on the 16-channel recorder, window 1 on the held one, opened together.
    Held HeldRecorder()
    {
        Held h;
        m_ctrl->CloseAllStream();
        Run(300);
        m_shown.Clear();
        m_ctrl->SetDivideMode(4);
        const Clock::time_point opened = Clock::now();
        if (!m_ctrl->OpenRecStream(0, Channel(kRecorder, 0), kTen, kDay + 86399, kAllTypes) ||
            !m_ctrl->OpenRecStream(1, Channel(kHeldRecorder, 0), kTen, kDay + 86399, kAllTypes))
            return h;
        if (!RunUntil([this] { return m_shown.Latest(1) >= 0; }, 30000))
            return h;
        const Clock::time_point first = Clock::now();
        h.firstPictureMs = bench::Millis(first - opened);
        const int checksBefore = m_checks;
        const bool together = RunUntil(
            [&] {
                if (h.heldAtCheck == 0 && m_ctrl->IsSynWait(0))
                    h.heldAtCheck = m_checks - checksBefore;
                return std::llabs(m_shown.Latest(0) - m_shown.Latest(1)) <= 1000;
            },
            30000);
        h.togetherMs = bench::Millis(Clock::now() - first);
        h.togetherAtCheck = m_checks - checksBefore;
        h.ok = together;
        m_ctrl->CloseAllStream();
        Run(300);
        return h;
    }

    void CloseAll()
    {
        m_ctrl->CloseAllStream();
        Run(300);
        m_shown.Clear();
    }

private:
    std::unique_ptr<devsim::CSimDevice> m_sim;
    std::unique_ptr<devsim::CSimDevice> m_held;
    live_test::CLiveRig m_rig;
    CStreamCtrlConcreteFactory m_factory;
    std::unique_ptr<playback_test::CPageStandIn> m_page;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<CDevSynPlaybackOPCtrl> m_ctrl;
    CShownFrames m_shown;
    std::unique_ptr<CPageFrames> m_frames;
    QTimer m_pacing;
    int m_checks = 0;
};

void PrintSkew(const char* name, const Skew& s)
{
    std::printf("%-10s %8.0f  %7.1f %7.1f %7.1f  %7.1f %7.1f %7.1f  %6zu\n", name, s.pictures,
                bench::Percentile(s.instants, 0.5), bench::Percentile(s.instants, 0.99),
                bench::Percentile(s.instants, 1.0), bench::Percentile(s.onScreen, 0.5),
                bench::Percentile(s.onScreen, 0.99), bench::Percentile(s.onScreen, 1.0),
                s.instants.size());
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 10.0;
    double warmup = 3.0;
    if (!bench::ReadSpan(argc, argv, seconds, warmup))
        return 2;
    const bool x11 = bench::ChoosePlatform();
    static int qtArgc = 1;
    static char name[] = "sync_playback_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);

    CSyncRoad road;
    if (!road.Start(SYNC_PLAYBACK_CLIP)) {
        std::fprintf(stderr, "the simulated recorders or the client did not start\n");
        road.Stop();
        return 1;
    }
    const double rssStart = bench::ResidentMiB();
    std::printf("windows: %s; %.0f s measured after %.0f s of warm-up; the machine may be shared\n",
                x11 ? "X11" : "offscreen (played, not drawn)", seconds, warmup);
    std::printf("\n%d windows on one simulated DVR stream (client) beside a start-together group of "
                "%d media library ports\nfed the same clip from memory (reference), CIF H.264 at 25 "
                "frames a second, each drawn into a %dx%d window.\nSpread (ms) of one picture's display "
                "instants over the windows, and of the frame times on screen,\nsampled every %.0f ms "
                "(target: client p99 within 40 ms); pictures a second over all windows.\n",
                kWindows, kWindows, kGridWidth / 4, kGridHeight / 4, kSampleMs);
    std::printf("%-10s %8s  %7s %7s %7s  %7s %7s %7s  %6s\n", "", "pics/s", "inst50", "inst99",
                "instmax", "scr50", "scr99", "scrmax", "pics");
    int status = 0;
    if (!road.OpenSixteen()) {
        std::fprintf(stderr, "the 16 windows did not all show pictures\n");
        road.Stop();
        return 1;
    }
    const Skew client = road.Measure(seconds, warmup);
    PrintSkew("client", client);

    // Speed changes on the 16 windows while they play.
    const int steps[] = {2, 1, 8, 1};
    std::vector<std::vector<double>> speedMs(sizeof(steps) / sizeof(steps[0]));
    std::vector<std::vector<double>> speedCpuMs(speedMs.size());
    for (int round = 0; round < kSpeedRounds; ++round) {
        for (size_t k = 0; k < speedMs.size(); ++k) {
            double ms = 0;
            double cpuMs = 0;
            if (!road.ChangeSpeed(steps[k], ms, cpuMs)) {
                std::fprintf(stderr, "speed %d: not every window reached it\n", steps[k]);
                status = 1;
            }
            speedMs[k].push_back(ms);
            speedCpuMs[k].push_back(cpuMs);
            Run(1500);
        }
    }
    road.CloseAll();

    std::vector<std::vector<unsigned char>> frames = ClipFrames(SYNC_PLAYBACK_CLIP, warmup + seconds + 5);
    CShownFrames referenceShown;
    Skew reference;
    {
        CReferenceGroup group;
        if (frames.empty() || !group.Start(&frames, &referenceShown)) {
            std::fprintf(stderr, "the reference group did not start\n");
            status = 1;
        } else {
            Run(static_cast<int>(warmup * 1000));
            referenceShown.Collect(true);
            const Clock::time_point start = Clock::now();
            Run(static_cast<int>(seconds * 1000));
            referenceShown.Collect(false);
            reference = SkewOf(referenceShown.Take(),
                               std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    frames.clear();
    PrintSkew("reference", reference);

    const Held held = road.HeldRecorder();
    std::printf("\nTwo recorders opened together, the second one's playback held %u ms by the "
                "device; pacing checks once a second.\n",
                kHoldMs);
    if (held.ok)
        std::printf("Its first picture %.0f ms after the open; counted from that picture, the other "
                    "window was held at pacing\ncheck %d; the two windows showed times within one "
                    "second of each other after %.0f ms, at check %d\n(target: within two pacing "
                    "checks)\n",
                    held.firstPictureMs, held.heldAtCheck, held.togetherMs, held.togetherAtCheck);
    else {
        std::printf("The two windows did not come within one second of each other (first picture "
                    "after %.0f ms)\n",
                    held.firstPictureMs);
        status = 1;
    }

    std::printf("\nA speed change on %d windows as the speed slider makes it: the user-interface "
                "thread's ms, median and\nlargest of %d (target under 100 ms), and its processor "
                "ms in the change (median); 2 -> 4 turns key frames\non, 4 -> 2 replays the windows "
                "on a new stream\n",
                kWindows, kSpeedRounds);
    std::printf("  %-8s  %7s %7s %7s\n", "speed", "median", "max", "cpu");
    int from = 1;
    for (size_t k = 0; k < speedMs.size(); ++k) {
        std::printf("  %2d -> %-2d  %7.1f %7.1f %7.1f\n", from, steps[k], bench::Median(speedMs[k]),
                    *std::max_element(speedMs[k].begin(), speedMs[k].end()),
                    bench::Median(speedCpuMs[k]));
        from = steps[k];
    }
    std::printf("\nResident memory: %.1f MiB after start, %.1f MiB at the end\n", rssStart,
                bench::ResidentMiB());
    road.Stop();
    return status;
}
