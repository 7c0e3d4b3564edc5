// live_players_bench: the program's live players at scale. Simulated recorders (in this
// process) send H.264 CIF live streams at 25 frames a second; the program's stream tasks and
// player manager open 16, 36 and 100 channels, each live player observing every live frame of
// the program and drawing into its own X11 window, the windows tiling the screen as a 100-cell
// live view does.
//
// Per scenario: frames sent, received and shown a second; the time from the SDK's delivery of a
// frame until it has passed every live stream observer, its player's port input included
// (mean, 99th percentile, maximum); resident memory at the start and the end of the measured
// period. Beside each row, measured in the same run on the same streams and windows: one
// observer dispatching by a map to ports made straight in the media play library. Last, the
// time from the first open until 100 channels show a picture, on both roads.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" live_players_bench [--seconds S] [--warmup W]
//                                                                [--only 16|36|100]
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CLatencyProbe.h"
#include "CMapDispatchRoad.h"
#include "CPlayerManager.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "Courier.h"
#include "LiveTestSupport.h"

#include "BenchStats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace live_test;

namespace {

using Clock = std::chrono::steady_clock;

const int kFrameRate = 25;
const int kChannelsPerRecorder = 16;
const int kRecorders = 7; // 112 channels
const int kScenarios[] = {16, 36, 100};
const int kTileColumns = 10;
const int kTileWidth = 192;
const int kTileHeight = 108;

std::string ClipPath()
{
    return std::string(LIVE_PLAYERS_CLIP_DIR) + "/live_352x288.264";
}

// Ten seconds of a moving test pattern, a key picture every two seconds, no B pictures.
bool MakeClip()
{
    const std::string path = ClipPath();
    if (std::ifstream(path).good())
        return true;
    std::fprintf(stderr, "encoding %s ...\n", path.c_str());
    const std::string command =
        "mkdir -p '" LIVE_PLAYERS_CLIP_DIR "' && ffmpeg -hide_banner -loglevel error -y -f lavfi "
        "-i testsrc2=size=352x288:rate=25 -frames:v 250 -pix_fmt yuv420p -c:v libx264 "
        "-preset veryfast -bf 0 -g 50 -keyint_min 50 -sc_threshold 0 -b:v 384k -f h264 '" +
        path + ".part' && mv '" + path + ".part' '" + path + "'";
    return std::system(command.c_str()) == 0;
}

unsigned long Sum(const std::vector<unsigned long>& values)
{
    unsigned long sum = 0;
    for (unsigned long v : values)
        sum += v;
    return sum;
}

bool AllShown(const std::vector<unsigned long>& shown)
{
    for (unsigned long v : shown)
        if (v == 0)
            return false;
    return true;
}

// Pictures a player showed.
class CShownCounter : public CSyncObserver<CDecodeFrameData*>
{
public:
    ~CShownCounter() override { DetachFromAll(); }
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (frame->m_dwKind == CDecodeFrameData::KIND_PICTURE)
            ++pictures;
    }
    std::atomic<unsigned long> pictures{0};
};

// The program's road: stream task, live player attached to the cell and playing, task run.
class CProgramRoad
{
public:
    explicit CProgramRoad(CPlayerManager* players)
        : m_players(players), m_streams(CAppLiveAndTalkbackStreamCtrl::GetInstance())
    {}
    ~CProgramRoad() { CloseAll(); }

    bool Open(unsigned int channel, void* view)
    {
        Cell cell;
        cell.counter.reset(new CShownCounter);
        cell.task = m_streams->CreateRealStream(channel, ZORM_DEFINE::ULMO_STREAM_MAIN, this, 0);
        if (!cell.task ||
            !m_players->CreatePlayPort(static_cast<int>(kObelDVR), 1, cell.player, -1))
            return false;
        m_players->SetItemData(cell.player, cell.task);
        m_players->AddObserver(cell.player, cell.counter.get());
        m_players->Attach(cell.player, view, cell.task, 0);
        m_players->Play(cell.player);
        m_streams->ExecuteTask(cell.task);
        m_cells.push_back(std::move(cell));
        return true;
    }
    void CloseAll()
    {
        for (Cell& cell : m_cells) {
            m_players->Stop(cell.player);
            m_streams->DestroyStream(m_players->Detach(cell.player));
            m_players->DeleteObserver(cell.player, cell.counter.get());
            m_players->DestoryPort(cell.player, false);
        }
        m_cells.clear();
    }
    std::vector<unsigned long> Shown() const
    {
        std::vector<unsigned long> shown;
        for (const Cell& cell : m_cells)
            shown.push_back(cell.counter->pictures);
        return shown;
    }

private:
    struct Cell {
        unsigned int task = 0;
        int player = -1;
        std::unique_ptr<CShownCounter> counter;
    };
    CPlayerManager* m_players;
    CAppLiveAndTalkbackStreamCtrl* m_streams;
    std::vector<Cell> m_cells;
};

struct Row {
    double sent = 0;
    double received = 0;
    double shown = 0;
    CLatencyProbe::Figures latency;
    double rssStart = 0;
    double rssEnd = 0;
    double showAllSeconds = 0;
    bool ok = false;
};

struct Setup {
    std::vector<std::unique_ptr<devsim::CSimDevice>>* sims;
    std::vector<Recorder>* recorders;
    std::vector<std::unique_ptr<CXWindow>>* windows;
    CLatencyProbe* probe;
    double seconds;
    double warmup;
};

unsigned long long Sent(const Setup& setup)
{
    unsigned long long sent = 0;
    for (auto& sim : *setup.sims)
        sent += sim->BlocksSent();
    return sent;
}

// Opens `count` channels on the road, waits until all show, warms up, then measures.
template <typename Road>
Row Measure(Road& road, int count, const Setup& setup)
{
    Row row;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        const Recorder& r = (*setup.recorders)[static_cast<size_t>(i / kChannelsPerRecorder)];
        if (!road.Open(r.Channel(i % kChannelsPerRecorder), (*setup.windows)[i]->View())) {
            std::fprintf(stderr, "channel %d could not be opened\n", i);
            return row;
        }
    }
    setup.probe->AttachLast();
    if (!WaitFor([&] { return AllShown(road.Shown()); }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "not every channel showed a picture\n");
        setup.probe->DetachLast();
        return row;
    }
    row.showAllSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::duration<double>(setup.warmup));

    setup.probe->Reset();
    const unsigned long long sent0 = Sent(setup);
    const unsigned long shown0 = Sum(road.Shown());
    row.rssStart = bench::ResidentMiB();
    const Clock::time_point from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(setup.seconds));
    const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
    row.rssEnd = bench::ResidentMiB();
    row.latency = setup.probe->Read();
    row.sent = static_cast<double>(Sent(setup) - sent0) / elapsed;
    row.received = static_cast<double>(row.latency.frames) / elapsed;
    row.shown = static_cast<double>(Sum(road.Shown()) - shown0) / elapsed;
    setup.probe->DetachLast();
    row.ok = true;
    return row;
}

void Print(int players, const char* road, const Row& row)
{
    if (!row.ok) {
        std::printf("%7d  %-18s  failed\n", players, road);
        return;
    }
    std::printf("%7d  %-18s  %8.1f  %8.1f  %8.1f  %8.1f %8.0f %8.0f  %7.1f -> %7.1f\n", players,
                road, row.sent, row.received, row.shown, row.latency.meanUs, row.latency.p99Us,
                row.latency.maxUs, row.rssStart, row.rssEnd);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 10;
    double warmup = 3;
    int only = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--warmup") == 0)
            warmup = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = std::atoi(argv[i + 1]);
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "run under an X server (xvfb-run): the players draw into windows\n");
        return 2;
    }
    if (!MakeClip())
        return 1;
    // The windows are the bench's own; Qt itself needs none.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application();

    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    std::vector<Recorder> recorders;
    for (int i = 0; i < kRecorders; ++i) {
        sims.push_back(StartSim(kChannelsPerRecorder, ClipPath(), 352, 288, kFrameRate));
        if (!sims.back())
            return 1;
        Recorder r;
        r.nodeID = 1000 + 100 * static_cast<unsigned int>(i);
        r.port = sims.back()->GetPort();
        r.channels = kChannelsPerRecorder;
        recorders.push_back(r);
    }
    CLiveRig rig;
    if (!rig.Start(recorders, 100))
        return 1;
    for (const Recorder& r : recorders)
        if (!WaitFor([&] { return COURIER_GetConnectState(r.nodeID) != 0; }))
            return 1;

    CStreamCtrlConcreteFactory factory;
    CPlayerManager* players = CPlayerManager::GetInstance();
    players->Initial(0, &factory);
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::GetInstance();
    streams->Start();
    CLatencyProbe probe;
    probe.AttachFirst();

    std::vector<std::unique_ptr<CXWindow>> windows;
    for (int i = 0; i < 100; ++i)
        windows.emplace_back(new CXWindow(kTileWidth, kTileHeight,
                                          (i % kTileColumns) * kTileWidth,
                                          (i / kTileColumns) * kTileHeight));

    std::printf("live players: %d recorders x %d channels, CIF H.264 at %d fps, %.0f s measured "
                "after %.0f s\n",
                kRecorders, kChannelsPerRecorder, kFrameRate, seconds, warmup);
    std::printf("latency: SDK delivery until every live stream observer, the port input "
                "included (us)\n\n");
    std::printf("%7s  %-18s  %8s  %8s  %8s  %8s %8s %8s  %s\n", "players", "road", "sent/s",
                "recv/s", "shown/s", "mean", "p99", "max", "RSS MiB start -> end");
    const Setup setup{&sims, &recorders, &windows, &probe, seconds, warmup};
    // One untimed pass first: display contexts, shader programs and the recorders' clips are
    // made once per process, and neither road should pay for them.
    {
        CMapDispatchRoad road;
        for (int i = 0; i < 100; ++i)
            road.Open(recorders[static_cast<size_t>(i / kChannelsPerRecorder)].Channel(
                          i % kChannelsPerRecorder),
                      windows[i]->View());
        WaitFor([&] { return AllShown(road.Shown()); }, std::chrono::seconds(60));
    }
    WaitFor([&] {
        for (auto& sim : sims)
            if (sim->RunningTasks() != 0)
                return false;
        return true;
    });
    Row program100;
    Row map100;
    for (int count : kScenarios) {
        if (only && count != only)
            continue;
        Row program;
        {
            CProgramRoad road(players);
            program = Measure(road, count, setup);
        }
        Print(count, "program players", program);
        Row map;
        {
            CMapDispatchRoad road;
            map = Measure(road, count, setup);
        }
        Print(count, "map dispatch (ref)", map);
        if (count == 100) {
            program100 = program;
            map100 = map;
        }
        // Let the recorders end the closed streams before the next scenario.
        WaitFor([&] {
            for (auto& sim : sims)
                if (sim->RunningTasks() != 0)
                    return false;
            return true;
        });
    }
    if (program100.ok && map100.ok)
        std::printf("\ntime until 100 channels show a picture: program players %.2f s, map "
                    "dispatch (ref) %.2f s\n",
                    program100.showAllSeconds, map100.showAllSeconds);

    probe.Detach();
    streams->Stop();
    rig.Shutdown();
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    players->Quit();
    CSingleton<CPlayerManager>::ReleaseInstance();
    windows.clear();
    for (auto& sim : sims)
        sim->Stop();
    return 0;
}
