// Decoding throughput of libVesko: the same clip through VESKO_InputData on audio-only ports
// (every decoded picture is played on the next clock tick, so pacing does not limit the rate)
// and through bare libavcodec with the same decoder settings (low delay, one thread per
// stream), in the same run. Then the total over 1..N ports, each fed by its own thread, N being
// the processors this process may run on.
//
// A rate counts the pictures from a stream's first picture to its last, on both paths: it is
// the cost per picture once decoding runs. What a stream costs before its first picture
// (opening the port and the decoder, the frame pool) is printed beside it as the time to the
// first picture. Beside the rates, the processor time of all the process's threads per picture
// (from the first picture to the last) on each path: on a busy machine it shows the work a
// picture costs more steadily than a rate does.
//
// The machine may be shared: the two paths alternate run by run (which one goes first changes
// every round) and each figure is the median of the rounds, so that a busy stretch weighs on
// both sides alike. The load average is printed before and after.
//
//   vesko_decode_bench [--repeat R] [--rounds K] [--max-ports N] [--each-round]
#include "CPacketBuilder.h"
#include "CStreamClip.h"
#include "Vesko.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <time.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Set when a run through the library lost or failed pictures.
bool g_bMissing = false;
// Print every round, not only the medians.
bool g_bEachRound = false;

struct Clip {
    const char* file;
    const char* encoder; // ffmpeg arguments that make the clip
    const char* label;
    bool hevc;
    unsigned int fourcc;
    int width;
    int height;
    CStreamClip stream;
    std::vector<std::vector<unsigned char>> packets; // stream frames, one per access unit
    std::vector<std::vector<unsigned char>> padded;  // access units with the decoder's padding
};

// Encodes the clip unless an earlier run did.
bool EnsureClip(const Clip& clip, const std::string& path)
{
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    std::printf("encoding %s ...\n", clip.file);
    std::fflush(stdout);
    const std::string command = "mkdir -p " VESKO_BENCH_CLIP_DIR " && ffmpeg -hide_banner "
                                "-loglevel error -y -f lavfi -i testsrc2=size=" +
                                std::to_string(clip.width) + "x" + std::to_string(clip.height) +
                                ":rate=25 -frames:v 250 -pix_fmt yuv420p " + clip.encoder + " " +
                                path;
    return std::system(command.c_str()) == 0;
}

bool Prepare(Clip& clip)
{
    const std::string path = std::string(VESKO_BENCH_CLIP_DIR) + "/" + clip.file;
    if (!EnsureClip(clip, path) || !clip.stream.Load(path, clip.hevc)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    tuint32 index = 0;
    for (const CStreamClip::AccessUnit& unit : clip.stream.Units()) {
        const tuint64 ts = index * 400000ULL;
        clip.packets.push_back(CPacketBuilder::Build(
            CPacketBuilder::Video(unit.key, clip.fourcc, clip.width, clip.height, ts, 0, index),
            unit.bytes));
        std::vector<unsigned char> padded(unit.bytes);
        padded.resize(unit.bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        clip.padded.push_back(std::move(padded));
        ++index;
    }
    return true;
}

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Processor time of the whole process (all its threads), in seconds.
double ProcessCpu()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// When a stream's pictures came: the first and the last, how many, and the processor time the
// process had used at the first and at the last.
struct Span {
    Clock::time_point first;
    Clock::time_point last;
    double cpuFirst = 0;
    double cpuLast = 0;
    long pictures = 0;

    void Add(Clock::time_point now)
    {
        const double cpu = ProcessCpu();
        if (pictures++ == 0) {
            first = now;
            cpuFirst = cpu;
        }
        last = now;
        cpuLast = cpu;
    }
};

// What n streams did: their pictures per second from each one's first picture to its last,
// summed (the rate once decoding runs: opening the decoder and its first picture are not in
// it), and the median time from the start to a stream's first picture.
struct Run {
    double rate = 0;
    double startup = 0;
    double whole = 0; // all pictures over the time from the start to the last picture
    // Processor time of every thread of the process per picture, from the first picture to
    // the last: the work a picture costs, whatever else the machine runs meanwhile.
    double cpuPerPicture = 0;
};

Run Summarise(Clock::time_point start, const std::vector<Span>& spans)
{
    Run run;
    std::vector<double> startups;
    long pictures = 0;
    Clock::time_point end = start;
    double cpuFirst = 0, cpuLast = 0;
    for (const Span& span : spans) {
        if (span.pictures > 0 && (pictures == 0 || span.cpuFirst < cpuFirst))
            cpuFirst = span.cpuFirst;
        cpuLast = std::max(cpuLast, span.cpuLast);
        pictures += span.pictures;
        end = std::max(end, span.last);
        if (span.pictures > 1)
            run.rate += static_cast<double>(span.pictures - 1) / Seconds(span.first, span.last);
        startups.push_back(Seconds(start, span.first));
    }
    std::sort(startups.begin(), startups.end());
    run.startup = startups.empty() ? 0 : startups[startups.size() / 2];
    run.whole = end > start ? static_cast<double>(pictures) / Seconds(start, end) : 0;
    const long counted = pictures - static_cast<long>(spans.size());
    run.cpuPerPicture = counted > 0 ? (cpuLast - cpuFirst) / static_cast<double>(counted) : 0;
    return run;
}

// One stream decoded by libavcodec alone.
void BareDecode(const Clip& clip, int repeat, Span& span)
{
    const AVCodec* codec = avcodec_find_decoder(clip.hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (int r = 0; r < repeat; ++r) {
        for (size_t i = 0; i < clip.padded.size(); ++i) {
            packet->data = const_cast<unsigned char*>(clip.padded[i].data());
            packet->size = static_cast<int>(clip.stream.Units()[i].bytes.size());
            avcodec_send_packet(context, packet);
            while (avcodec_receive_frame(context, frame) == 0) {
                span.Add(Clock::now());
                av_frame_unref(frame);
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}

// n bare decoders on n threads.
Run BareRate(const Clip& clip, int repeat, int streams)
{
    std::vector<Span> spans(static_cast<size_t>(streams));
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    for (int s = 0; s < streams; ++s)
        threads.emplace_back(BareDecode, std::cref(clip), repeat, std::ref(spans[s]));
    for (std::thread& t : threads)
        t.join();
    return Summarise(start, spans);
}

struct Counter {
    std::mutex mutex;
    std::condition_variable cond;
    Span span;
    long empty = 0;
    long expected = 0; // frames that make the run complete
};

void OnDisplay(int, const FRAME_TYPE& type, const FRAME_INFO&, void* user)
{
    const Clock::time_point now = Clock::now();
    Counter* counter = static_cast<Counter*>(user);
    std::lock_guard<std::mutex> lock(counter->mutex);
    if (type.pData)
        counter->span.Add(now);
    else
        ++counter->empty;
    // The waiting thread is woken once, not for every picture while the decoder runs.
    if (counter->span.pictures + counter->empty >= counter->expected)
        counter->cond.notify_all();
}

void Feed(int port, const Clip& clip, int repeat)
{
    for (int r = 0; r < repeat; ++r) {
        for (const std::vector<unsigned char>& packet : clip.packets) {
            // A full ring refuses the packet for now; offer it again shortly.
            while (!VESKO_InputData(port, packet.data(), static_cast<int>(packet.size())))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

// n ports, each fed by its own thread; a rate of -1 when pictures are missing.
Run VeskoRate(const Clip& clip, int repeat, int ports)
{
    std::vector<int> handles(static_cast<size_t>(ports));
    std::vector<Counter> counters(static_cast<size_t>(ports));
    const long expected = static_cast<long>(clip.packets.size()) * repeat;
    const Clock::time_point start = Clock::now();
    for (int p = 0; p < ports; ++p) {
        counters[p].expected = expected;
        VESKO_CreatePort(handles[p]);
        VESKO_SetStreamOpenMode(handles[p], VESKO_STREAM_AUDIO);
        VESKO_OpenStream(handles[p], 0);
        VESKO_SetDisplayCBFun(handles[p], &OnDisplay, &counters[p]);
    }
    std::vector<std::thread> feeders;
    for (int p = 0; p < ports; ++p)
        feeders.emplace_back(Feed, handles[p], std::cref(clip), repeat);
    bool complete = true;
    for (Counter& c : counters) {
        std::unique_lock<std::mutex> lock(c.mutex);
        complete = c.cond.wait_for(lock, std::chrono::seconds(300),
                                   [&] { return c.span.pictures + c.empty >= expected; }) &&
                   complete && c.empty == 0;
    }
    for (std::thread& t : feeders)
        t.join();
    for (int handle : handles)
        VESKO_DestroyPort(handle);
    if (!complete) {
        std::fprintf(stderr, "  %d port(s): pictures missing or undecodable\n", ports);
        g_bMissing = true;
        Run missing;
        missing.rate = -1.0;
        return missing;
    }
    std::vector<Span> spans;
    for (Counter& c : counters)
        spans.push_back(c.span);
    return Summarise(start, spans);
}

// The processors this process may run on.
int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const unsigned int count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintLoad(const char* when)
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f (%d processors usable)\n", when, load[0],
                    load[1], load[2], UsableProcessors());
}

struct Comparison {
    double bare;  // median pictures per second, libavcodec alone
    double vesko; // median pictures per second through the library; -1 when pictures went missing
    double ratio; // median of the rounds' ratios
    double bareStartup;  // median seconds to the first picture
    double veskoStartup;
    double wholeRatio;   // median ratio of the rates from the start, start-up included
    double bareCpu;      // median processor seconds per picture
    double veskoCpu;
    double cpuRatio;     // median of the rounds' bare / library processor time per picture
};

// Both paths on n streams, alternating which goes first, `rounds` times.
Comparison Compare(const Clip& clip, int repeat, int streams, int rounds)
{
    std::vector<double> bare, vesko, ratio, bareStartup, veskoStartup, wholeRatio, bareCpu,
        veskoCpu, cpuRatio;
    bool missing = false;
    for (int r = 0; r < rounds; ++r) {
        Run b, v;
        if (r % 2 == 0) {
            b = BareRate(clip, repeat, streams);
            v = VeskoRate(clip, repeat, streams);
        } else {
            v = VeskoRate(clip, repeat, streams);
            b = BareRate(clip, repeat, streams);
        }
        if (v.rate < 0) {
            missing = true;
            continue;
        }
        if (g_bEachRound)
            std::printf("    round %d, %d stream(s): libavcodec %7.1f fps   VESKO %7.1f fps   "
                        "ratio %.3f\n",
                        r, streams, b.rate, v.rate, v.rate / b.rate);
        bare.push_back(b.rate);
        vesko.push_back(v.rate);
        ratio.push_back(v.rate / b.rate);
        bareStartup.push_back(b.startup);
        veskoStartup.push_back(v.startup);
        wholeRatio.push_back(v.whole / b.whole);
        bareCpu.push_back(b.cpuPerPicture);
        veskoCpu.push_back(v.cpuPerPicture);
        cpuRatio.push_back(b.cpuPerPicture / v.cpuPerPicture);
    }
    Comparison c;
    c.bare = Median(bare);
    c.vesko = missing ? -1.0 : Median(vesko);
    c.ratio = missing ? 0.0 : Median(ratio);
    c.bareStartup = Median(bareStartup);
    c.veskoStartup = Median(veskoStartup);
    c.wholeRatio = missing ? 0.0 : Median(wholeRatio);
    c.bareCpu = Median(bareCpu);
    c.veskoCpu = Median(veskoCpu);
    c.cpuRatio = missing ? 0.0 : Median(cpuRatio);
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    const double target = 0.95;
    int repeat = 2;
    int rounds = 7;
    int maxPorts = UsableProcessors();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--each-round")) {
            g_bEachRound = true;
            continue;
        }
        int* value = !std::strcmp(argv[i], "--repeat")      ? &repeat
                     : !std::strcmp(argv[i], "--rounds")    ? &rounds
                     : !std::strcmp(argv[i], "--max-ports") ? &maxPorts
                                                            : nullptr;
        if (!value || i + 1 >= argc) {
            maxPorts = 0;
            break;
        }
        *value = std::atoi(argv[++i]);
    }
    if (repeat < 1 || rounds < 1 || maxPorts < 1) {
        std::fprintf(stderr,
                     "usage: %s [--repeat R] [--rounds K] [--max-ports N] [--each-round]\n",
                     argv[0]);
        return 2;
    }

    Clip clips[] = {
        {"bench_h264_1920x1080.264",
         "-c:v libx264 -preset veryfast -bf 0 -g 50 -keyint_min 50 -sc_threshold 0 -f h264",
         "H.264 1920x1080", false, CPacketBuilder::FOURCC_H264, 1920, 1080, {}, {}, {}},
        {"bench_hevc_1280x720.265",
         "-c:v libx265 -preset veryfast "
         "-x265-params bframes=0:keyint=50:min-keyint=50:scenecut=0:log-level=error -f hevc",
         "H.265 1280x720", true, CPacketBuilder::FOURCC_HEVC, 1280, 720, {}, {}, {}},
    };
    if (!VESKO_Initial())
        return 1;
    PrintLoad("at start");
    int status = 0;
    for (Clip& clip : clips) {
        if (!Prepare(clip)) {
            status = 1;
            continue;
        }
        std::printf("%s, %zu pictures x %d\n", clip.label, clip.packets.size(), repeat);
        BareRate(clip, 1, 1); // warm caches and the decoder's tables
        VeskoRate(clip, 1, 1);
        const Comparison one = Compare(clip, repeat, 1, rounds);
        std::printf("  one port (median of %d interleaved rounds):  libavcodec %7.1f fps   "
                    "VESKO_InputData %7.1f fps   ratio %.3f (target >= %.2f)\n",
                    rounds, one.bare, one.vesko, one.ratio, target);
        std::printf("  first picture after:  libavcodec %6.1f ms   VESKO_InputData %6.1f ms   "
                    "(ratio from the start, start-up included: %.3f)\n",
                    one.bareStartup * 1000, one.veskoStartup * 1000, one.wholeRatio);
        std::printf("  processor time per picture, all threads:  libavcodec %6.3f ms   "
                    "VESKO_InputData %6.3f ms   ratio %.3f\n",
                    one.bareCpu * 1000, one.veskoCpu * 1000, one.cpuRatio);
        std::printf("  ports  libavcodec total   VESKO total   ratio   VESKO scaling\n");
        const int scalingRounds = std::max(3, rounds / 2) | 1;
        double vesko1 = 0;
        for (int ports = 1; ports <= maxPorts; ++ports) {
            const Comparison c = ports == 1 ? one : Compare(clip, repeat, ports, scalingRounds);
            if (ports == 1)
                vesko1 = c.vesko;
            std::printf("  %5d  %12.1f fps  %9.1f fps  %6.3f  %6.2fx\n", ports, c.bare, c.vesko,
                        c.ratio, vesko1 > 0 && c.vesko > 0 ? c.vesko / vesko1 : 0.0);
        }
    }
    PrintLoad("at end");
    VESKO_Quit();
    return g_bMissing ? 1 : status;
}
