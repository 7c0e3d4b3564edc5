/*
 * Finds out where one thread is stuck by checking the age of its last beat from a second thread.
 * Watch opens a stall when the beat is too old and calls TakeStack, which signals the watched
 * thread; OnSignal runs there and hands the frames back through g_Frames and g_nFrames. Ended
 * stalls are kept in m_Stalls under m_Lock, and Report prints a copy of them with the text that
 * Names finds. A stall still open at Stop is added as the watchdog leaves, so Report belongs after
 * Stop.
 */
#include "CStallSampler.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <map>
#include <string>

namespace {

const int kFrames = 48;

// One watched thread per process: the handler writes here, the watchdog reads after the count.
void* g_Frames[kFrames];
// -1 means that the handler has not answered yet; zero or more is the number of frames ready in
// g_Frames.
std::atomic<int> g_nFrames{-1};

int StackSignal() { return SIGRTMIN + 5; }

double Seconds(CStallSampler::Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// "function (module)" of each address, found by addr2line once per module.
std::map<void*, std::string> Names(const std::vector<void*>& addresses)
{
    struct Where {
        void* address;
        unsigned long offset;
    };
    std::map<std::string, std::vector<Where>> byModule;
    std::map<void*, std::string> names;
    for (void* a : addresses) {
        Dl_info info = {};
        // A return address points after its call: look up the call itself.
        void* call = static_cast<char*>(a) - 1;
        if (!dladdr(call, &info) || !info.dli_fname) {
            names[a] = "?";
            continue;
        }
        // The offset is counted from where the module is loaded: with a base of 0x7f0000000000,
        // the return address 0x7f0000001235 gives the call 0x7f0000001234 and the offset 0x1234.
        byModule[info.dli_fname].push_back(
            {a, static_cast<unsigned long>(static_cast<char*>(call)
                                           - static_cast<char*>(info.dli_fbase))});
        names[a] = info.dli_sname ? info.dli_sname : "?";
    }
    for (const auto& module : byModule) {
        std::string path = module.first;
        if (path.find('/') == std::string::npos)
            path = "/proc/self/exe";
        const std::string base = path.substr(path.rfind('/') + 1);
        std::string command = "addr2line -f -C -e '" + path + "'";
        for (const Where& w : module.second) {
            char hex[32];
            std::snprintf(hex, sizeof(hex), " 0x%lx", w.offset);
            command += hex;
        }
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            continue;
        char line[4096];
        // addr2line prints two lines for an address, in the order of its arguments, so this loop
        // must walk the same vector that built the command.
        for (const Where& w : module.second) {
            if (!std::fgets(line, sizeof(line), pipe))
                break;
            std::string function(line, strcspn(line, "\n"));
            if (!std::fgets(line, sizeof(line), pipe)) // file:line, "??:?" without debug data
                break;
            std::string place(line, strcspn(line, "\n"));
            if (function == "??")
                function = names[w.address];
            names[w.address] =
                function + "  [" + (place.compare(0, 2, "??") ? place : base) + "]";
        }
        pclose(pipe);
    }
    return names;
}

} // namespace

CStallSampler::CStallSampler(int thresholdMs, int sampleMs)
    : m_nThresholdMs(thresholdMs), m_nSampleMs(sampleMs), m_Watched(pthread_self())
{
    // The unwinder loads its library on the first call: not inside a signal handler.
    void* frames[4];
    backtrace(frames, 4);
    struct sigaction action = {};
    action.sa_handler = &CStallSampler::OnSignal;
    // Lets system calls that the signal interrupts resume where the system supports it, instead of
    // failing with EINTR in the watched thread.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(StackSignal(), &action, nullptr);
}

CStallSampler::~CStallSampler() { Stop(); }

void CStallSampler::Start(Clock::time_point origin)
{
    m_Origin = origin;
    // A first beat before the watchdog exists; with m_LastBeat still 0, the first pass would see a
    // stall reaching back to the clock's epoch.
    Beat();
    m_bStop = false;
    m_Watchdog = std::thread([this] { Watch(); });
}

void CStallSampler::Stop()
{
    // The watchdog sees the flag only between passes, so the join can last through a sleep and a
    // wait for a stack. Without a running thread there is nothing to join, so a second call does
    // no harm.
    m_bStop = true;
    if (m_Watchdog.joinable())
        m_Watchdog.join();
}

void CStallSampler::OnSignal(int)
{
    g_nFrames.store(backtrace(g_Frames, kFrames));
}

bool CStallSampler::TakeStack(std::vector<void*>& stack)
{
    // Reset before the signal goes out: done later, it could wipe out the handler's answer, and
    // left out, the wait below would accept the previous count.
    g_nFrames.store(-1);
    if (pthread_kill(m_Watched, StackSignal()) != 0)
        return false;
    // Gives the handler about half a second; without an answer the count is still -1 and this
    // sample is dropped.
    for (int i = 0; i < 500 && g_nFrames.load() < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int n = g_nFrames.load();
    if (n <= 0)
        return false;
    // Frames 0-2 are the handler, backtrace and the signal trampoline.
    const int skip = std::min(n, 3);
    // A full 48 frames leave 45 for the caller; three or fewer leave an empty stack, which still
    // counts as a sample.
    stack.assign(g_Frames + skip, g_Frames + n);
    return true;
}

void CStallSampler::Watch()
{
    bool stalled = false;
    long long stallBeat = 0;
    Stall current;
    Clock::time_point nextSample;
    while (!m_bStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const Clock::time_point now = Clock::now();
        const long long beat = m_LastBeat.load();
        const Clock::time_point beatAt{Clock::duration(beat)};
        // Checked before the threshold, so a stall is closed even if the new beat is itself late
        // already; the same pass then opens the next one. The length runs from beat to beat: 10.0
        // s to 10.7 s is a stall of 0.7 s.
        if (stalled && beat != stallBeat) {
            current.lengthS = Seconds(beatAt - Clock::time_point(Clock::duration(stallBeat)));
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Stalls.push_back(std::move(current));
            current = Stall();
            stalled = false;
        }
        if (now - beatAt < std::chrono::milliseconds(m_nThresholdMs))
            continue;
        if (!stalled) {
            stalled = true;
            stallBeat = beat;
            current.atS = Seconds(beatAt - m_Origin);
            // Due at once, so the first stack is taken in the pass that notices the stall.
            nextSample = now;
        }
        if (now >= nextSample) {
            nextSample = now + std::chrono::milliseconds(m_nSampleMs);
            std::vector<void*> stack;
            if (TakeStack(stack))
                current.samples.push_back(std::move(stack));
        }
    }
    if (stalled) {
        current.lengthS = Seconds(Clock::now() - Clock::time_point(Clock::duration(stallBeat)));
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stalls.push_back(std::move(current));
    }
}

std::vector<CStallSampler::Stall> CStallSampler::Stalls()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Stalls;
}

void CStallSampler::Report(std::FILE* out, double minMs)
{
    const std::vector<Stall> stalls = Stalls();
    std::vector<void*> all;
    for (const Stall& s : stalls)
        if (s.lengthS * 1000 >= minMs)
            for (const auto& stack : s.samples)
                all.insert(all.end(), stack.begin(), stack.end());
    // Sorting brings equal addresses together for unique, so each is looked up once however many
    // stacks share it.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::map<void*, std::string> names = Names(all);
    int shown = 0;
    for (const Stall& s : stalls) {
        if (s.lengthS * 1000 < minMs)
            continue;
        ++shown;
        std::fprintf(out, "\nGUI stall at %.1f s for %.0f ms, %zu stack samples:\n", s.atS,
                     s.lengthS * 1000, s.samples.size());
        // Stacks are counted together only if every address is equal, so two points within one
        // function stay apart. They print in address order, not by count.
        std::map<std::vector<void*>, int> counts;
        for (const auto& stack : s.samples)
            ++counts[stack];
        for (const auto& c : counts) {
            std::fprintf(out, "  %d sample(s):\n", c.second);
            for (void* a : c.first)
                std::fprintf(out, "    %s\n", names[a].c_str());
        }
    }
    if (!shown)
        std::fprintf(out, "\nNo GUI stall of %.0f ms or more.\n", minMs);
}
