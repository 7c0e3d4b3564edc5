// live_road_bench: the client's live road without widgets, measured end to end. Simulated recorders
// (a process of their own) send H.264 live streams at 25 frames a second; the client logs them in
// through the device SDK, feeds every frame its stream observer gets to a realtime play port, and
// each port draws into its own X11 window, the windows tiling the screen as the live view does.
//
// Per scenario: frames sent, received, lost (refused by a full buffer or dropped by the library
// while it waited for a key frame: received but never decoded), decoded and shown per second;
// latency from the frame's send time (stamped into its record time by the recorder) to the moment
// its picture is drawn, its percentiles and maximum taken from every value measured; the client's
// CPU time and resident memory; its processor time by stage (drawing: the play clock thread and
// the renderer's threads, per picture shown; the rest, mostly decoding, per picture decoded); and,
// in the same process, the CPU time libavcodec alone needs to decode the same pictures of the
// same clip, one stream and as many streams as channels taking pictures in turn.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" live_road_bench [--seconds S] [--warmup W]
//                                   [--only NAME] [--windows both|yes|no] [--recorder-cpus LIST]
// The recorders run on the processors the benchmark was given, or on those of --recorder-cpus
// (such as 2-3); the processors that the client and the recorders got are printed. Prefix
// `scripts/on-processors 0,1` (before xvfb-run, so that the X server shares them) for the figures
// of a two-processor machine: unlike `taskset -c 0,1` alone it also leaves only those processors
// online, by which the client sizes its decode threads.
// Every scenario runs in a fresh process; clips are made with ffmpeg on the first run and kept in
// the build tree.
#include "CBareDecoder.h"
#include "CDeviceFarm.h"
#include "CLatencyProbe.h"
#include "CLiveRoad.h"
#include "CThreadTimes.h"

#include "BenchStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int kFrameRate = 25;
const int kChannelsPerRecorder = 16;
const int kScreenWidth = 1920;
const int kScreenHeight = 1080;
// Targets of the live road: up to 16 cells nearly every picture shown with the latency of the
// realtime controller's start (3 pictures) and a little more; beyond, the display may fall short
// of the pictures, but not of the time.
const int kFullCells = 16;
const double kShownTarget = 0.95;
const double kLatencyTargetMs = 200.0;
const double kCrowdedLatencyTargetMs = 300.0;
const double kCostTarget = 1.5;

struct Scenario {
    const char* name;
    int width;
    int height;
    int channels;
    int kbps; // bit rate of the clip, as cameras of that size send
};

// The first one opens nothing: what the started client costs by itself.
const Scenario kScenarios[] = {
    {"idle", 704, 576, 0, 1536},   {"D1x1", 704, 576, 1, 1536},   {"D1x4", 704, 576, 4, 1536},
    {"D1x16", 704, 576, 16, 1536}, {"D1x36", 704, 576, 36, 1536}, {"1080px4", 1920, 1080, 4, 4096},
};

std::string ClipPath(const Scenario& s)
{
    return std::string(LIVE_ROAD_BENCH_CLIP_DIR) + "/live_" + std::to_string(s.width) + "x" +
           std::to_string(s.height) + "_" + std::to_string(s.kbps) + "k.264";
}

// Ten seconds of a moving test pattern with a little temporal noise (so that the bit rate is spent
// as a camera spends it), no B pictures, a key picture every two seconds.
bool MakeClip(const Scenario& s)
{
    const std::string path = ClipPath(s);
    if (std::ifstream(path).good())
        return true;
    std::fprintf(stderr, "encoding %s ...\n", path.c_str());
    const std::string rate = std::to_string(s.kbps) + "k";
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    const std::string command =
        "mkdir -p '" LIVE_ROAD_BENCH_CLIP_DIR
        "' && ffmpeg -hide_banner -loglevel error -y -f lavfi "
        "-i testsrc2=size=" +
        size +
        ":rate=25 -vf noise=alls=6:allf=t -frames:v 250 "
        "-pix_fmt yuv420p -c:v libx264 -preset veryfast -profile:v main -bf 0 -g 50 "
        "-keyint_min 50 -sc_threshold 0 -b:v " +
        rate + " -maxrate " + rate + " -bufsize " + std::to_string(2 * s.kbps) + "k -f h264 '" +
        path + ".part' && mv '" + path + ".part' '" + path + "'";
    return std::system(command.c_str()) == 0;
}

std::string SelfPath()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

double CpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Sum of every cell's counters.
CLiveCell::Counts Total(const CLiveRoad& road)
{
    CLiveCell::Counts sum;
    for (const auto& cell : road.Cells()) {
        const CLiveCell::Counts c = cell->Read();
        sum.received += c.received;
        sum.fed += c.fed;
        sum.refused += c.refused;
        sum.decoded += c.decoded;
        sum.pictures += c.pictures;
        sum.shown += c.shown;
    }
    return sum;
}

// The client starts its decode threads by the processors online: confined to fewer, it runs more
// of them than a machine with only those would.
void PrintOnline()
{
    cpu_set_t given;
    CPU_ZERO(&given);
    sched_getaffinity(0, sizeof(given), &given);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    std::printf("processors online: %ld", online);
    if (online > CPU_COUNT(&given))
        std::printf(" (more than the %d given: for the figures of a machine with only those, run "
                    "under scripts/on-processors)",
                    CPU_COUNT(&given));
    std::printf("\n");
}

// One scenario in this process; its figures go to standard output as one line of key=value.
// Without windows the ports decode and play but draw nothing.
int RunScenario(const Scenario& s, bool windows, double seconds, double warmup,
                const std::string& recorderCpus)
{
    CDeviceFarm farm;
    std::vector<int> split;
    for (int left = s.channels; left > 0; left -= kChannelsPerRecorder)
        split.push_back(std::min(left, kChannelsPerRecorder));
    std::vector<unsigned short> ports;
    if (!farm.Launch(SelfPath(), recorderCpus) ||
        !farm.Start(ClipPath(s), s.width, s.height, kFrameRate, split, ports)) {
        std::fprintf(stderr, "%s: the simulated recorders did not start\n", s.name);
        return 1;
    }
    std::vector<CLiveRoad::Recorder> recorders;
    for (size_t i = 0; i < ports.size(); ++i) {
        CLiveRoad::Recorder r;
        r.nodeID = static_cast<unsigned int>(1000 * (i + 1));
        r.port = ports[i];
        r.channels = split[i];
        recorders.push_back(r);
    }
    CLiveRoad road;
    if (!road.Start(recorders)) {
        std::fprintf(stderr, "%s: the client did not start\n", s.name);
        return 1;
    }
    const double rssBase = bench::ResidentMiB();

    // The live view's grid on the whole screen.
    const int columns =
        std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(s.channels)))));
    const int rows = std::max(1, (s.channels + columns - 1) / columns);
    const int w = windows ? kScreenWidth / columns : 0;
    const int h = windows ? kScreenHeight / rows : 0;
    int index = 0;
    std::vector<std::unique_ptr<CLatencyProbe>> probes;
    for (const CLiveRoad::Recorder& r : recorders) {
        for (int c = 0; c < r.channels; ++c, ++index) {
            CLiveCell* cell = road.Open(CLiveRoad::ChannelID(r, c), 1, (index % columns) * w,
                                        (index / columns) * h, w, h);
            if (cell) {
                probes.emplace_back(new CLatencyProbe(*cell));
                if (!probes.back()->Attach())
                    cell = nullptr;
            }
            if (!cell) {
                std::fprintf(stderr, "%s: channel %u refused\n", s.name,
                             CLiveRoad::ChannelID(r, c));
                return 1;
            }
        }
    }
    const Clock::time_point opened = Clock::now();
    for (const auto& cell : road.Cells()) {
        if (!road.WaitRunning(cell.get(), std::chrono::seconds(60))) {
            std::fprintf(stderr, "%s: channel %u could not be opened\n", s.name, cell->ChannelID());
            return 1;
        }
    }
    const auto allShowing = [&] {
        for (const auto& cell : road.Cells())
            if ((windows ? cell->Read().shown : cell->Read().pictures) == 0)
                return false;
        return true;
    };
    while (!allShowing()) {
        if (Clock::now() - opened > std::chrono::seconds(60)) {
            const CLiveCell::Counts c = Total(road);
            std::fprintf(stderr,
                         "%s: some cells show nothing after 60 s (received %llu, fed %llu, "
                         "decoded %llu, pictures %llu, shown %llu)\n",
                         s.name, static_cast<unsigned long long>(c.received),
                         static_cast<unsigned long long>(c.fed),
                         static_cast<unsigned long long>(c.decoded),
                         static_cast<unsigned long long>(c.pictures),
                         static_cast<unsigned long long>(c.shown));
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double firstPicture = std::chrono::duration<double>(Clock::now() - opened).count();
    std::this_thread::sleep_for(std::chrono::duration<double>(warmup));

    const CLiveCell::Counts a = Total(road);
    const std::uint64_t sentA = farm.Sent();
    const double cpuA = CpuSeconds();
    const CThreadTimes::Map threadsA = CThreadTimes::Read();
    for (const auto& probe : probes)
        probe->Collect(true);
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    for (const auto& probe : probes)
        probe->Collect(false);
    const double cpuB = CpuSeconds();
    const CThreadTimes::Map threadsB = CThreadTimes::Read();
    const std::uint64_t sentB = farm.Sent();
    const CLiveCell::Counts b = Total(road);
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    const double rss = bench::ResidentMiB();
    const std::string simulatorCpus = farm.Processors();
    road.Shutdown();

    std::vector<std::uint64_t> latency;
    for (const auto& probe : probes) {
        const std::vector<std::uint64_t> values = probe->Take();
        latency.insert(latency.end(), values.begin(), values.end());
    }
    std::sort(latency.begin(), latency.end());
    double latencySum = 0.0;
    for (std::uint64_t value : latency)
        latencySum += static_cast<double>(value);
    const std::uint64_t received = b.received - a.received;
    const std::uint64_t decoded = b.decoded - a.decoded;
    // Everything received that never came out of the decoder: refused by a full buffer, dropped
    // while the port waited for a key frame, or discarded with a resized buffer.
    const std::uint64_t lost = received > decoded ? received - decoded : 0;
    const std::uint64_t shown = windows ? b.shown - a.shown : b.pictures - a.pictures;
    // Drawing: the play clock thread (the controllers' ticks are a small part of it) and the
    // renderer's threads; the rest of the client decodes and receives.
    const pid_t clockThread = CLatencyProbe::ClockThread();
    const auto drawing = [clockThread](pid_t tid, const std::string& name) {
        return tid == clockThread || name.compare(0, 9, "llvmpipe-") == 0;
    };
    const double drawCpu = CThreadTimes::Spent(threadsA, threadsB, drawing);
    const double restCpu =
        CThreadTimes::Spent(threadsA, threadsB, [&](pid_t tid, const std::string& name) {
            return !drawing(tid, name);
        });
    const double bare = s.channels ? CBareDecoder::CpuPerPicture(ClipPath(s), false, 500) : 0.0;
    // As many decoders as channels taking pictures in turn, 50 each (a key frame in every 50
    // pictures, as in the clip).
    const double bareInTurn =
        s.channels > 1
            ? CBareDecoder::CpuPerPicture(ClipPath(s), false, std::max(500, 50 * s.channels),
                                          s.channels)
            : bare;

    std::printf("RESULT seconds=%.3f sent=%llu received=%llu fed=%llu refused=%llu lost=%llu "
                "decoded=%llu pictures=%llu shown=%llu cpu=%.4f rss_base=%.1f rss=%.1f "
                "lat_n=%zu lat_mean=%.2f lat_p50=%.1f lat_p95=%.1f lat_p99=%.1f lat_max=%.1f "
                "bare=%.7f first=%.2f cpus=%s sim=%s draw_cpu=%.3f rest_cpu=%.3f bare_turn=%.7f\n",
                elapsed, static_cast<unsigned long long>(sentB - sentA),
                static_cast<unsigned long long>(received),
                static_cast<unsigned long long>(b.fed - a.fed),
                static_cast<unsigned long long>(b.refused - a.refused),
                static_cast<unsigned long long>(lost), static_cast<unsigned long long>(decoded),
                static_cast<unsigned long long>(b.pictures - a.pictures),
                static_cast<unsigned long long>(shown), cpuB - cpuA, rssBase, rss, latency.size(),
                latency.empty() ? 0.0 : latencySum / 1000.0 / static_cast<double>(latency.size()),
                bench::PercentileMicrosMs(latency, 0.5), bench::PercentileMicrosMs(latency, 0.95), bench::PercentileMicrosMs(latency, 0.99),
                latency.empty() ? 0.0 : static_cast<double>(latency.back()) / 1000.0, bare,
                firstPicture, CDeviceFarm::OwnCpuList().c_str(),
                simulatorCpus.empty() ? "?" : simulatorCpus.c_str(), drawCpu, restCpu, bareInTurn);
    std::fflush(stdout);
    return 0;
}

typedef std::map<std::string, std::string> Result;

bool RunInChild(const Scenario& s, bool windows, double seconds, double warmup,
                const std::string& recorderCpus, Result& out)
{
    // recorderCpus was checked to be a list of processors: nothing for the shell to expand.
    const std::string command = "'" + SelfPath() + "' --scenario " + s.name +
                                (windows ? "" : " --windows no") + " --seconds " +
                                std::to_string(seconds) + " --warmup " + std::to_string(warmup) +
                                (recorderCpus.empty() ? "" : " --recorder-cpus " + recorderCpus);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[2048];
    bool found = false;
    while (std::fgets(line, sizeof(line), pipe)) {
        if (std::strncmp(line, "RESULT ", 7) != 0)
            continue;
        std::istringstream in(line + 7);
        std::string pair;
        while (in >> pair) {
            const size_t eq = pair.find('=');
            if (eq != std::string::npos)
                out[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
        found = true;
    }
    return pclose(pipe) == 0 && found;
}

double Num(const Result& r, const char* key)
{
    auto it = r.find(key);
    return it == r.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
}

struct Run {
    const Scenario* scenario;
    bool windows;
    Result result;
};

void PrintTables(const std::vector<Run>& runs)
{
    std::vector<const Run*> streams;
    for (const Run& run : runs) {
        if (run.scenario->channels > 0)
            streams.push_back(&run);
        else
            std::printf("\nThe started client without streams: %.3f CPU s/s, %.1f MiB resident.\n",
                        Num(run.result, "cpu") / Num(run.result, "seconds"),
                        Num(run.result, "rss"));
    }
    std::printf("\nFrames per second (25 a second on each channel); lost: received but never "
                "decoded (refused, or dropped while\nwaiting for a key frame). Latency (ms) from "
                "the recorder's send to the picture drawn (without windows: to the\npicture "
                "played), over every picture. Targets: up to %d channels %.0f%% shown (one "
                "channel: every picture) and\np95 under %.0f ms; more channels p95 under %.0f "
                "ms.\n",
                kFullCells, 100.0 * kShownTarget, kLatencyTargetMs, kCrowdedLatencyTargetMs);
    std::printf("%-8s %-6s %3s %7s %8s %6s %7s %7s %7s %7s  %6s %6s %6s %6s %7s %7s\n",
                "scenario", "window", "ch", "sent", "received", "lost", "decoded", "shown",
                "shown%", "target", "mean", "p50", "p95", "max", "samples", "target");
    for (const Run* run : streams) {
        const Scenario& s = *run->scenario;
        const Result& r = run->result;
        const double t = Num(r, "seconds");
        const double shown = Num(r, "sent") > 0 ? Num(r, "shown") / Num(r, "sent") : 0.0;
        // One channel: every picture, up to the edges of the measured period.
        const double shownTarget = s.channels == 1 ? 0.995 : kShownTarget;
        const char* shownMet =
            s.channels > kFullCells ? "-" : shown >= shownTarget ? "met" : "MISSED";
        const double latencyTarget =
            s.channels > kFullCells ? kCrowdedLatencyTargetMs : kLatencyTargetMs;
        std::printf("%-8s %-6s %3d %7.1f %8.1f %6.1f %7.1f %7.1f %6.1f%% %7s  %6.1f %6.1f %6.1f "
                    "%6.1f %7.0f %7s\n",
                    s.name, run->windows ? "yes" : "no", s.channels, Num(r, "sent") / t,
                    Num(r, "received") / t, Num(r, "lost") / t, Num(r, "decoded") / t,
                    Num(r, "shown") / t, 100.0 * shown, shownMet, Num(r, "lat_mean"),
                    Num(r, "lat_p50"), Num(r, "lat_p95"), Num(r, "lat_max"), Num(r, "lat_n"),
                    Num(r, "lat_n") > 0 && Num(r, "lat_p95") < latencyTarget ? "met" : "MISSED");
    }
    std::printf("\nCost of the client (every thread of its process) beside libavcodec alone "
                "decoding the pictures the client decoded.\nCPU s/s: CPU seconds per second "
                "(1.0 = one processor busy); RSS/ch: growth over the started client. Target: "
                "ratio at most %.1f.\n",
                kCostTarget);
    std::printf("%-8s %-6s %3s %8s %8s %9s %7s %7s  %8s %7s %9s\n", "scenario", "window", "ch",
                "CPU s/s", "CPU/ch", "bare s/s", "ratio", "target", "RSS MiB", "RSS/ch",
                "1st pic s");
    for (const Run* run : streams) {
        const Scenario& s = *run->scenario;
        const Result& r = run->result;
        const double t = Num(r, "seconds");
        const double cpu = Num(r, "cpu") / t;
        const double bare = Num(r, "bare") * Num(r, "decoded") / t;
        const double ratio = bare > 0 ? cpu / bare : 0.0;
        std::printf("%-8s %-6s %3d %8.3f %8.4f %9.3f %7.2f %7s  %8.1f %7.2f %9.2f\n", s.name,
                    run->windows ? "yes" : "no", s.channels, cpu, cpu / s.channels, bare, ratio,
                    ratio <= kCostTarget ? "met" : "MISSED", Num(r, "rss"),
                    (Num(r, "rss") - Num(r, "rss_base")) / s.channels, Num(r, "first"));
    }
    std::printf("\nProcessor time by stage: drawing (the play clock thread and the renderer's "
                "threads) per picture shown, the rest\nof the client (decoding, receiving) per "
                "picture decoded, beside libavcodec alone per picture, one stream and as\nmany "
                "streams as channels decoded a picture each in turn; ms.\n");
    std::printf("%-8s %-6s %3s %8s %9s %9s %9s %9s %9s\n", "scenario", "window", "ch", "draw s/s",
                "draw/pic", "rest s/s", "rest/pic", "bare/pic", "turn/pic");
    for (const Run* run : streams) {
        const Scenario& s = *run->scenario;
        const Result& r = run->result;
        const double t = Num(r, "seconds");
        const double shown = Num(r, "shown");
        const double decoded = Num(r, "decoded");
        std::printf("%-8s %-6s %3d %8.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n", s.name,
                    run->windows ? "yes" : "no", s.channels, Num(r, "draw_cpu") / t,
                    shown > 0 ? 1000.0 * Num(r, "draw_cpu") / shown : 0.0,
                    Num(r, "rest_cpu") / t,
                    decoded > 0 ? 1000.0 * Num(r, "rest_cpu") / decoded : 0.0,
                    1000.0 * Num(r, "bare"), 1000.0 * Num(r, "bare_turn"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && !std::strcmp(argv[1], "--serve-devices"))
        return CDeviceFarm::Serve(argc > 2 ? argv[2] : "");
    double seconds = 10.0;
    double warmup = 3.0;
    std::string only;
    std::string scenario;
    std::string windows = "both";
    std::string recorderCpus;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--warmup"))
            warmup = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only"))
            only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--windows"))
            windows = argv[i + 1];
        else if (!std::strcmp(argv[i], "--scenario"))
            scenario = argv[i + 1];
        else if (!std::strcmp(argv[i], "--recorder-cpus"))
            recorderCpus = argv[i + 1];
    }
    cpu_set_t named;
    if (seconds <= 0 || warmup < 0 || (windows != "both" && windows != "yes" && windows != "no") ||
        (!recorderCpus.empty() && !CDeviceFarm::ParseCpuList(recorderCpus, named))) {
        std::fprintf(stderr,
                     "usage: %s [--seconds S] [--warmup W] [--only NAME[,NAME...]] "
                     "[--windows both|yes|no] [--recorder-cpus LIST such as 2-3,6]\n",
                     argv[0]);
        return 2;
    }
    for (const Scenario& s : kScenarios)
        if (scenario == s.name)
            return RunScenario(s, windows != "no", seconds, warmup, recorderCpus);
    if (!scenario.empty()) {
        std::fprintf(stderr, "no scenario %s\n", scenario.c_str());
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "DISPLAY is not set: run under xvfb-run -a -s \"-screen 0 "
                             "1920x1080x24\"\n");
        return 2;
    }

    std::vector<Run> runs;
    int status = 0;
    const std::string onlyList = "," + only + ",";
    for (const Scenario& s : kScenarios) {
        if (!only.empty() && onlyList.find("," + std::string(s.name) + ",") == std::string::npos)
            continue;
        for (bool drawn : {true, false}) {
            if ((drawn && windows == "no") || (!drawn && windows == "yes") ||
                (drawn && s.channels == 0))
                continue;
            Run run{&s, drawn, Result()};
            if (!MakeClip(s) ||
                !RunInChild(s, drawn, seconds, warmup, recorderCpus, run.result)) {
                std::fprintf(stderr, "%s: no figures\n", s.name);
                status = 1;
                continue;
            }
            std::fprintf(stderr, "%s (windows: %s) done\n", s.name, drawn ? "yes" : "no");
            if (runs.empty()) {
                std::printf("client on processors %s; simulated recorders on processors %s (%s); "
                            "%.0f s measured after %.0f s of warm-up\n",
                            run.result["cpus"].c_str(), run.result["sim"].c_str(),
                            recorderCpus.empty() ? "as given" : "as named", seconds, warmup);
                PrintOnline();
            }
            runs.push_back(run);
        }
    }
    PrintTables(runs);
    return status;
}
