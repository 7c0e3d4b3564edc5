// silent_device_bench: how soon the device SDK notices a recorder that goes silent with its
// connection open, beside one that is killed, and how the other recorders' live streams fare
// meanwhile.
//   - four simulator programs, one recorder each; the SDK logs them in and runs the main stream
//     (H.264, 25 pictures a second) of one channel of each;
//   - N times the first program is stopped with SIGSTOP: the time from the signal to the end
//     notice of its stream; then it is continued and its stream run again;
//   - N times it is killed instead and started again on its port: the same time;
//   - during every stop and kill, the longest wait between two pictures of the other streams
//     (beside the pictures' own period, 40 ms).
// The transport's limits are the product's (keep-alive after 4 s of silence, lost after 10 s)
// unless given.
// Usage: silent_device_bench [N, default 20] [keepAliveMs silenceMs]
#include "BenchRecorders.h"
#include "BenchStats.h"
#include "CStreamCaptureObserver.h"
#include "CWaitObserver.h"
#include "Courier.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTiming.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const int kRecorders = 4;
const int kChannels = 2;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const Clock::time_point end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

unsigned short FreePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// One simulator program with one recorder.
class Program
{
public:
    explicit Program(unsigned short port) : m_port(port) {}
    ~Program() { Kill(); }

    bool Start()
    {
        std::fflush(nullptr); // the child must not write this process's buffered output again
        m_pid = fork();
        if (m_pid == 0) {
            // A session of its own: a stopped program in the bench's process group is hung up
            // (and ends) when the group is orphaned, e.g. when the shell that started the bench
            // in the background exits.
            setsid();
            const std::string path = std::string(QV_APP_DIR) + "/devsim";
            const std::string port = std::to_string(m_port);
            std::freopen("/dev/null", "w", stdout);
            execl(path.c_str(), path.c_str(), "--port", port.c_str(), "--devices", "1",
                  "--channels", std::to_string(kChannels).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Listening once a connection is taken.
        return m_pid > 0 && WaitUntil([this] { return Listening(); }, std::chrono::seconds(20));
    }
    void Signal(int signal)
    {
        if (m_pid > 0)
            kill(m_pid, signal);
    }
    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    bool Listening() const
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(m_port);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
        close(fd);
        return ok;
    }

    unsigned short m_port;
    pid_t m_pid = -1;
};

// Pictures and end notices by stream, with the longest wait between two pictures since the
// last reset.
class Streams : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int id, const char* data, unsigned long, unsigned int) override
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> guard(m_lock);
        Stream& s = m_streams[id];
        if (!data) {
            ++s.ends;
            s.endedAt = now;
            return;
        }
        if (s.pictures > 0)
            s.longestGap = std::max(s.longestGap, now - s.last);
        s.last = now;
        ++s.pictures;
    }
    unsigned long Pictures(unsigned int id) { return Get(id).pictures; }
    int Ends(unsigned int id) { return Get(id).ends; }
    Clock::time_point EndedAt(unsigned int id) { return Get(id).endedAt; }
    void ResetGaps()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& entry : m_streams)
            entry.second.longestGap = Clock::duration::zero();
    }
    Clock::duration LongestGap(unsigned int id)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Stream& s = m_streams[id];
        // A stream that stopped altogether counts up to now.
        return std::max(s.longestGap, s.pictures ? Clock::now() - s.last : Clock::duration::zero());
    }

private:
    struct Stream {
        unsigned long pictures = 0;
        int ends = 0;
        Clock::time_point last;
        Clock::time_point endedAt;
        Clock::duration longestGap = Clock::duration::zero();
    };
    Stream Get(unsigned int id)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_streams[id];
    }
    std::mutex m_lock;
    std::map<unsigned int, Stream> m_streams;
};

class Opens : public CWaitObserver
{
public:
    void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override {}
};

struct Recorder {
    tuint32 id;
    unsigned short port;
    std::unique_ptr<Program> program;
    unsigned int stream = 0;
};

// Runs the stream until 25 more pictures came (the device may still be logging in again).
bool RunStream(Streams& streams, unsigned int stream)
{
    const unsigned long before = streams.Pictures(stream);
    Clock::time_point lastRun;
    return WaitUntil(
        [&] {
            if (streams.Pictures(stream) > before + 25)
                return true;
            if (Clock::now() - lastRun > std::chrono::seconds(1)) {
                PYLON_Run(stream);
                lastRun = Clock::now();
            }
            return false;
        },
        std::chrono::seconds(60));
}

struct Outcome {
    std::vector<double> notice;    // seconds from the signal to the stream's end notice
    double longestOtherGap = 0;    // seconds, over all rounds
    int missed = 0;
};

// One stop (continued afterwards) or kill (started again) of the first recorder per round.
Outcome Measure(std::vector<Recorder>& recorders, Streams& streams, int rounds, int signal)
{
    Outcome result;
    Recorder& victim = recorders[0];
    for (int i = 0; i < rounds; ++i) {
        const int ends = streams.Ends(victim.stream);
        streams.ResetGaps();
        const Clock::time_point sent = Clock::now();
        victim.program->Signal(signal);
        if (signal == SIGKILL)
            victim.program->Kill();
        if (!WaitUntil([&] { return streams.Ends(victim.stream) > ends; }, std::chrono::seconds(120))) {
            ++result.missed;
        } else {
            result.notice.push_back(Seconds(streams.EndedAt(victim.stream) - sent));
        }
        for (size_t r = 1; r < recorders.size(); ++r)
            result.longestOtherGap =
                std::max(result.longestOtherGap, Seconds(streams.LongestGap(recorders[r].stream)));
        if (signal == SIGSTOP) {
            victim.program->Signal(SIGCONT);
        } else {
            victim.program.reset(new Program(victim.port));
            if (!victim.program->Start())
                std::fprintf(stderr, "silent_device_bench: the simulator did not start again\n");
        }
        if (!RunStream(streams, victim.stream))
            std::fprintf(stderr, "silent_device_bench: the stream did not come back\n");
    }
    return result;
}

void Print(const char* what, const Outcome& round)
{
    if (round.notice.empty()) {
        std::printf("%-34s never noticed (%d rounds)\n", what, round.missed);
        return;
    }
    std::printf("%-34s noticed after median %6.2f s, max %6.2f s over %zu%s; other streams' "
                "longest gap %.0f ms (picture period 40 ms)\n",
                what, bench::Median(round.notice),
                *std::max_element(round.notice.begin(), round.notice.end()), round.notice.size(),
                round.missed ? " (some never noticed)" : "", round.longestOtherGap * 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const unsigned int keepAlive = argc > 3 ? static_cast<unsigned int>(std::atoi(argv[2])) : 0;
    const unsigned int silence = argc > 3 ? static_cast<unsigned int>(std::atoi(argv[3])) : 0;
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<Recorder> recorders;
    for (int r = 0; r < kRecorders; ++r) {
        Recorder recorder;
        recorder.id = 1000u * static_cast<tuint32>(r + 1);
        recorder.port = FreePort();
        recorder.program.reset(new Program(recorder.port));
        if (!recorder.program->Start()) {
            std::fprintf(stderr, "silent_device_bench: cannot start %s/devsim\n", QV_APP_DIR);
            return 1;
        }
        recorders.push_back(std::move(recorder));
    }
    Streams streams;
    Opens opens;
    PYLON_Initial(4609, "", 0, 0);
    PYLON_SetConnectionLimits(0, keepAlive, silence);
    for (const Recorder& recorder : recorders)
        bench::AddRecorder(recorder.id, recorder.port, kChannels);
    PYLON_AddLiveStreamObserver(&streams);
    PYLON_Start();
    for (Recorder& recorder : recorders) {
        if (!WaitUntil([&] { return COURIER_GetConnectState(recorder.id) != 0; },
                       std::chrono::seconds(20))) {
            std::fprintf(stderr, "silent_device_bench: recorder %u did not log in\n", recorder.id);
            return 1;
        }
        recorder.stream = PYLON_RequestOpenLiveStream(recorder.id + 1, 1, 0, nullptr, &opens);
        if (!RunStream(streams, recorder.stream)) {
            std::fprintf(stderr, "silent_device_bench: no pictures from recorder %u\n",
                         recorder.id);
            return 1;
        }
    }
    std::printf("%d recorders, one live stream each; %d rounds; keep-alive %s, silence limit %s\n",
                kRecorders, rounds, keepAlive ? std::to_string(keepAlive).append(" ms").c_str()
                                              : "4000 ms (default)",
                silence ? std::to_string(silence).append(" ms").c_str() : "10000 ms (default)");
    const Outcome stopped = Measure(recorders, streams, rounds, SIGSTOP);
    Print("stopped (SIGSTOP, connection open):", stopped);
    const Outcome killed = Measure(recorders, streams, rounds, SIGKILL);
    Print("killed (SIGKILL, connection closed):", killed);

    PYLON_DelLiveStreamObserver(&streams);
    PYLON_Stop();
    PYLON_Quit();
    GARNET_Quit();
    return 0;
}
