// pylon_bench: the device SDK against one simulated recorder on loopback.
//   - synchronous requests per second (disk information, one at a time);
//   - asynchronous requests: latency from PYLON_Run to OnWaitForResult (median, 99th
//     percentile), with 1 and 8 requests in flight;
//   - live frames per second of 16 channels (main streams of an H.264 clip, unpaced),
//     beside the rate the simulator sent them at.
// Usage: pylon_bench [seconds per measurement, default 3]
#include "BenchRecorders.h"
#include "CBufferData.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "Pylon.h"
#include "PylonTiming.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Node number of the recorder. Its channels take the numbers right after it, so the 16 live
// streams below are opened on 1001 to 1016.
const unsigned int kDevice = 1000;
const int kChannels = 16;

// Encodes two seconds of test pattern, 50 pictures, into the working directory and returns the
// file's path. Returns an empty string when the command fails, for example because ffmpeg is not
// installed; main then reports made-up pictures instead of a clip.
std::string MakeClip()
{
    const std::string path = "pylon_bench_clip.h264";
    // The -y matters on a second run: without it ffmpeg would ask before overwriting the earlier
    // clip.
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i "
                                "testsrc=size=352x288:rate=25 -t 2 -c:v libx264 "
                                "-bsf:v h264_mp4toannexb -f h264 "
        + path;
    return std::system(command.c_str()) == 0 ? path : std::string();
}

// Collects one latency per answered request. The user pointer given with a request must point to
// its start time and stay valid until the answer has come.
class Results : public CWaitObserver
{
public:
    void OnWaitForResult(unsigned int, unsigned int, signed char ok, CBufferData*,
                         void* user) override
    {
        // Taken before the lock, so time spent waiting for another callback is not counted as
        // latency.
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> guard(m_lock);
        const Clock::time_point* started = static_cast<const Clock::time_point*>(user);
        // Failed requests are recorded too. WaitFor counts entries, so an answer left out here
        // would keep it waiting forever.
        m_latencies.push_back(std::chrono::duration<double, std::micro>(now - *started).count());
        m_failures += ok ? 0 : 1;
        m_done.notify_all();
    }
    // Blocks until count answers have come since construction, not since the last call. There is
    // no time limit. Answers that came before the call count as well, because the condition is
    // tested before sleeping.
    void WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_done.wait(guard, [&] { return m_latencies.size() >= count; });
    }
    std::vector<double> Latencies()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_latencies;
    }
    int m_failures = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    std::vector<double> m_latencies;
};

// Totals over all streams together; the stream number is ignored, and calls without data count
// neither as frames nor as bytes.
class FrameCounter : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int, const char* data, unsigned long length, unsigned int) override
    {
        if (data) {
            ++frames;
            bytes += length;
        }
    }
    // Atomic because main reads the totals while streams are still delivering.
    std::atomic<unsigned long long> frames{0};
    std::atomic<unsigned long long> bytes{0};
};

// Value at rank p (0 to 1) of the sorted values, rounded down without interpolation: for 200
// values and p = 0.99 the index is 0.99 * 199 = 197.01, so element 197. Sorts its own copy; an
// empty list gives 0.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

// Works in batches: inFlight requests are started together, and the next batch waits until the
// last of them is answered. The load therefore falls off towards the end of each batch, and the
// final batch may run past the time limit.
void MeasureLatency(int inFlight, double seconds)
{
    Results results;
    std::vector<Clock::time_point> started;
    // The SDK is given the addresses of these elements, so they must not move while a request is
    // pending. The reservation keeps them in place for the first 1,000,000 requests.
    started.reserve(1000000);
    const Clock::time_point end = Clock::now()
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    size_t issued = 0;
    while (Clock::now() < end) {
        std::vector<unsigned int> tasks;
        const size_t first = started.size();
        // All requests of a batch are created before the first is run, which keeps the cost of
        // creating them out of the latencies.
        for (int i = 0; i < inFlight; ++i) {
            started.push_back(Clock::time_point());
            tasks.push_back(PYLON_RequestDeviceDiskInfo(kDevice, &started.back(), &results));
        }
        for (int i = 0; i < inFlight; ++i) {
            // Must be set before PYLON_Run, since the callback reads it and may come before that
            // call returns.
            started[first + static_cast<size_t>(i)] = Clock::now();
            PYLON_Run(tasks[static_cast<size_t>(i)]);
        }
        // A running total, because results keeps the answers of earlier batches: with 8 in flight
        // the third batch waits for 24.
        issued += static_cast<size_t>(inFlight);
        results.WaitFor(issued);
    }
    const std::vector<double> latencies = results.Latencies();
    std::printf("async, %d in flight: %zu requests, Run to OnWaitForResult median %.0f us, "
                "p99 %.0f us, %d failed\n",
                inFlight, latencies.size(), Percentile(latencies, 0.5), Percentile(latencies, 0.99),
                results.m_failures);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    devsim::CSimDeviceConfig config;
    config.channels = kChannels;
    config.frameRate = 0; // as fast as the connection takes
    config.clipH264 = MakeClip();
    devsim::CSimDevice recorder(config);
    if (!recorder.Start()) {
        std::fprintf(stderr, "pylon_bench: the simulator cannot listen\n");
        return 1;
    }
    PYLON_SetPeriods(10, 50, 0, 0);
    PYLON_Initial(4609, "", 0, 0);
    // The program loads its tree before starting the SDK.
    bench::AddRecorder(kDevice, recorder.GetPort(), kChannels);
    PYLON_Start();
    // Login goes on in the background after PYLON_Start, so poll for up to 20 seconds before
    // measuring.
    const Clock::time_point connectBy = Clock::now() + std::chrono::seconds(20);
    while (!COURIER_GetConnectState(kDevice) && Clock::now() < connectBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!COURIER_GetConnectState(kDevice)) {
        // The simulator's own counts help tell a connection that was never made from a login that
        // was not accepted.
        const devsim::CSimStats stats = recorder.GetStats();
        std::fprintf(stderr,
                     "pylon_bench: the recorder did not log in (%d attempts, %d connections, "
                     "%d logins accepted)\n",
                     PYLON_GetNodeConnectTimes(kDevice), stats.connections, stats.loginsAccepted);
        return 1;
    }
    std::printf("clip: %s\n",
                config.clipH264.empty() ? "made-up pictures (no ffmpeg)" : config.clipH264.c_str());

    // Synchronous request rate.
    {
        unsigned long count = 0;
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start
            + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end) {
            // Cleared on every turn, so a failed request cannot lead to a second Dec on the
            // previous reply.
            CBufferData* reply = nullptr;
            if (PYLON_RequestDeviceDiskInfo(kDevice, reply) && reply)
                reply->Dec();
            ++count;
        }
        // Measured again instead of using the nominal time, because the last request may finish
        // after the end.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("sync disk requests: %lu in %.2f s = %.0f requests/s\n", count, elapsed,
                    static_cast<double>(count) / elapsed);
    }
    MeasureLatency(1, seconds);
    MeasureLatency(8, seconds);

    // Live throughput of 16 main streams.
    {
        FrameCounter counter;
        PYLON_AddLiveStreamObserver(&counter);
        Results opened;
        std::vector<unsigned int> streams;
        // Sized once, so the addresses passed as user data stay valid. Results reads them in its
        // callback, although these opening latencies are not printed.
        std::vector<Clock::time_point> when(kChannels);
        for (int i = 0; i < kChannels; ++i) {
            streams.push_back(PYLON_RequestOpenLiveStream(kDevice + 1 + static_cast<unsigned>(i), 1,
                                                          0, &when[static_cast<size_t>(i)],
                                                          &opened));
            when[static_cast<size_t>(i)] = Clock::now();
            PYLON_Run(streams.back());
        }
        // Counting starts only when every open request has been answered, which keeps the opening
        // phase out of the rate.
        opened.WaitFor(kChannels);
        // The streams are already running, so rates come from differences between two readings.
        // Frames under way at either reading can make the sent and received figures differ
        // slightly.
        const unsigned long long sentBefore = recorder.BlocksSent();
        const unsigned long long framesBefore = counter.frames;
        const unsigned long long bytesBefore = counter.bytes;
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const unsigned long long sent = recorder.BlocksSent() - sentBefore;
        const unsigned long long frames = counter.frames - framesBefore;
        const unsigned long long bytes = counter.bytes - bytesBefore;
        for (unsigned int id : streams)
            PYLON_RequestCloseLiveStream(id, 1);
        // The observer is removed before counter goes out of scope at the end of this block.
        PYLON_DelLiveStreamObserver(&counter);
        std::printf("live, %d channels: received %.0f frames/s (%.1f MB/s); simulator sent "
                    "%.0f frames/s\n",
                    kChannels, static_cast<double>(frames) / elapsed,
                    static_cast<double>(bytes) / elapsed / 1e6,
                    static_cast<double>(sent) / elapsed);
    }

    // The SDK is shut down while the simulator is still up, so it does not meet a lost device on
    // the way out.
    PYLON_Stop();
    PYLON_Quit();
    GARNET_Quit();
    recorder.Stop();
    return 0;
}
