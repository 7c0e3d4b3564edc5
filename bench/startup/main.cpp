// startup_bench: the Quillview program launched from a prepared application directory until its
// main window is shown, with 0 (the reference: only the first-run content), 100, 1,000 and 5,000
// channels in its database (4-channel recorders with 4 alarm inputs, spread over 10 areas).
// Each size gets a fresh application directory, one unmeasured launch (it leaves the files a
// used installation has), then measured launches; the figures are their medians.
//
// A launch is timed in two spans, as the user waits for them: from the start of the process to
// the login window, and from the Return that confirms the login to the main window; the bench's
// typing of the password between them is not counted. Resident memory (VmRSS) and its peak so
// far (VmHWM) are read from /proc the moment the main window is mapped. Afterwards the window is
// closed as a user closes it.
//
// Usage: startup_bench [launches per size, 5 by default]; needs an X server (xvfb-run).
// startup_bench --make DIR CHANNELS only lays out an application directory with that many
// channels in DIR, to try or profile the program by hand.
#include "BenchApplication.h"
#include "XDriver.h"

#include "BenchStats.h"

#include <X11/Xlib.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <signal.h>
#include <string>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using bench::Median;

const unsigned int kClientNodeType = 4609;
const int kChannelsPerDevice = 4;
const int kAreas = 10;
const char kUser[] = "admin";
const char kPassword[] = "Secret1";
const int kSizes[] = {0, 100, 1000, 5000};
const double kTargetMs = 1200;
const double kTargetMB = 300;
const int kWindowSeconds = 120;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void Fail(const std::string& text)
{
    std::fprintf(stderr, "startup_bench: %s\n", text.c_str());
    std::exit(1);
}

bool Run(const std::string& command)
{
    std::fflush(stdout);
    return std::system(command.c_str()) == 0;
}

// The recorders, spread over the areas; the first-run content besides.
void FillDatabase(const std::string& app, int channels)
{
    const auto fill = [&](CConfigPack& pack) {
        std::vector<unsigned int> areas;
        for (int a = 0; a < kAreas; ++a)
            areas.push_back(
                TESSEL_CreateArea(pack, 0, ("Site " + std::to_string(a + 1)).c_str()));
        for (int d = 0; d * kChannelsPerDevice < channels; ++d) {
            const std::string name = "Recorder " + std::to_string(d + 1);
            // Loopback addresses with no listener: a connection attempt fails at once.
            const std::string address =
                "127.0." + std::to_string(d / 250 + 1) + "." + std::to_string(d % 250 + 1);
            if (TESSEL_CreateDev(pack, areas[d % kAreas], 0x102, name.c_str(), address.c_str(),
                                 6036, "admin", "123456", 2, kChannelsPerDevice, 4, 1,
                                 ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0)
                == 0)
                return false;
        }
        return true;
    };
    const int failed = bench::FillDatabase(app, kClientNodeType, kUser, kPassword, fill);
    if (failed)
        Fail("cannot fill the database (step " + std::to_string(failed) + ")");
}

long CountRows(const std::string& app, const char* table)
{
    sqlite3* db = nullptr;
    long count = -1;
    if (sqlite3_open_v2((app + "/SystemDb.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

struct Memory
{
    long rssKb;
    long peakKb;
};

Memory MemoryOf(pid_t pid)
{
    Memory memory = {-1, -1};
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0)
            memory.rssKb = std::atol(line.c_str() + 6);
        else if (line.compare(0, 6, "VmHWM:") == 0)
            memory.peakKb = std::atol(line.c_str() + 6);
    }
    return memory;
}

// Wakes on every window mapped, unmapped or reshaped on the screen (its own connection, which
// listens to the root window), so a window is seen within a millisecond of being mapped.
class WindowWatch
{
public:
    WindowWatch() : m_pDisplay(XOpenDisplay(nullptr))
    {
        if (m_pDisplay) {
            XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
            XSync(m_pDisplay, False);
        }
    }
    ~WindowWatch()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    bool IsOpen() const { return m_pDisplay != nullptr && m_Driver.IsOpen(); }
    XDriver& Driver() { return m_Driver; }

    // Waits for a viewable window of the process that passes the test; false when the process
    // ends or the time runs out.
    bool Wait(pid_t pid, const std::function<bool(const XTopWindow&)>& test, XTopWindow& found,
              int seconds = kWindowSeconds)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            while (XPending(m_pDisplay)) {
                XEvent event;
                XNextEvent(m_pDisplay, &event);
            }
            for (const XTopWindow& w : m_Driver.WindowsOf(pid))
                if (w.viewable && test(w)) {
                    found = w;
                    return true;
                }
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return false;
            pollfd fd = {ConnectionNumber(m_pDisplay), POLLIN, 0};
            poll(&fd, 1, 20);
        }
        return false;
    }

private:
    Display* m_pDisplay;
    XDriver m_Driver;
};

pid_t Launch(const std::string& app, const std::string& runtime)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0
            && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    const std::string program = app + "/Quillview";
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(app.c_str()) != 0)
            _exit(126);
        // Its output would mix with the table.
        if (!freopen((app + "/../program.log").c_str(), "a", stdout)
            || !freopen((app + "/../program.log").c_str(), "a", stderr))
            _exit(126);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

struct LaunchFigures
{
    double toLoginMs;
    double loginToMainMs;
    double totalMs;
    Memory memory;
};

// Closes the main window and confirms the exit question; the process is killed when it does
// not end within a minute.
void CloseProgram(WindowWatch& watch, pid_t pid, unsigned long main)
{
    watch.Driver().Close(main);
    XTopWindow question;
    if (watch.Wait(
            pid, [&](const XTopWindow& w) { return w.id != main && w.width < 800; }, question, 30)) {
        watch.Driver().Focus(question.id);
        watch.Driver().Press("Return");
    }
    for (int i = 0; i < 600; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(100000);
    }
    std::fprintf(stderr, "startup_bench: the program did not end after its close; killed\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One launch to the main window. The first launch of a directory finds no login history and
// gets the user name typed as well; later ones find it chosen and get the password only.
LaunchFigures LaunchOnce(WindowWatch& watch, const std::string& app, const std::string& runtime,
                         bool typeName)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = Launch(app, runtime);
    const auto failed = [&](const char* what) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        Fail(std::string(what) + " (the program's output is in " + app + "/../program.log)");
    };
    XTopWindow login;
    if (!watch.Wait(pid, [](const XTopWindow& w) { return w.width < 800; }, login))
        failed("no login window");
    const Clock::time_point loginShown = Clock::now();
    watch.Driver().Focus(login.id);
    if (typeName) {
        watch.Driver().Type(kUser);
        watch.Driver().Press("Tab");
    }
    watch.Driver().Type(kPassword);
    const Clock::time_point confirmed = Clock::now();
    watch.Driver().Press("Return");
    XTopWindow main;
    if (!watch.Wait(pid, [](const XTopWindow& w) { return w.width >= 1280; }, main))
        failed("no main window after the login");
    const Clock::time_point mainShown = Clock::now();
    const Memory memory = MemoryOf(pid);
    if (main.title != "Quillview")
        std::fprintf(stderr, "startup_bench: the main window is titled \"%s\"\n",
                     main.title.c_str());
    CloseProgram(watch, pid, main.id);
    const double toLogin = Ms(start, loginShown);
    const double toMain = Ms(confirmed, mainShown);
    return {toLogin, toMain, toLogin + toMain, memory};
}

// Megabytes of 10^6 bytes, as the target counts them (/proc counts kilobytes of 1,024 bytes).
double MB(long kb) { return kb * 1024.0 / 1e6; }

// The application directory of one size, its database checked.
void MakeApplication(const std::string& app, int channels)
{
    if (!Run("mkdir -p '" + app + "'"))
        Fail("cannot make " + app);
    if (!bench::CopyApplication(app))
        Fail("cannot copy the application directory");
    FillDatabase(app, channels);
    const long stored = CountRows(app, "T_DEVICE_CHLS_INFO");
    if (stored != channels)
        Fail("the database holds " + std::to_string(stored) + " channels, not "
             + std::to_string(channels));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        MakeApplication(argv[2], std::max(0, std::atoi(argv[3])));
        return 0;
    }
    const int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    WindowWatch watch;
    if (!watch.IsOpen())
        Fail("needs an X server (DISPLAY), e.g. under xvfb-run");

    char pattern[] = "/tmp/startup_benchXXXXXX";
    if (!mkdtemp(pattern))
        Fail("cannot make a temporary directory");
    const std::string root = pattern;

    std::printf("Launch to the main window (median of %d launches after one unmeasured launch; the "
                "bench's typing of the password is not counted)\n",
                launches);
    std::printf("%8s %7s | %10s %14s %10s | %9s %9s | %s\n", "channels", "devices", "to login",
                "login to main", "total", "RSS", "peak RSS", "target at 5,000 channels");
    for (int channels : kSizes) {
        const std::string dir = root + "/" + std::to_string(channels);
        const std::string app = dir + "/app";
        const std::string runtime = dir + "/runtime";
        if (!Run("mkdir -p '" + runtime + "' && chmod 700 '" + runtime + "'"))
            Fail("cannot make " + dir);
        MakeApplication(app, channels);

        LaunchOnce(watch, app, runtime, true);
        std::vector<double> toLogin, toMain, total, rss, peak;
        for (int i = 0; i < launches; ++i) {
            const LaunchFigures f = LaunchOnce(watch, app, runtime, false);
            toLogin.push_back(f.toLoginMs);
            toMain.push_back(f.loginToMainMs);
            total.push_back(f.totalMs);
            rss.push_back(MB(f.memory.rssKb));
            peak.push_back(MB(f.memory.peakKb));
        }
        const double medianTotal = Median(total);
        const double medianRss = Median(rss);
        char verdict[96] = "";
        if (channels == 5000)
            std::snprintf(verdict, sizeof(verdict), "%.0f ms, %.0f MB: %s", kTargetMs, kTargetMB,
                          medianTotal < kTargetMs && medianRss < kTargetMB ? "met" : "NOT met");
        std::printf("%8d %7d | %7.0f ms %11.0f ms %7.0f ms | %6.1f MB %6.1f MB | %s\n", channels,
                    channels / kChannelsPerDevice, Median(toLogin), Median(toMain), medianTotal,
                    medianRss, Median(peak), verdict);
        std::fflush(stdout);
    }
    Run("rm -rf '" + root + "'");
    return 0;
}
