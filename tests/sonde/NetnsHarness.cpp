/*
 * Runs child programs for the end-to-end tests and builds the two joined namespaces they work in.
 * CChild forks a command with pipes, fills one text buffer per stream through timed reads, and
 * hands out whole lines or the entire output. The fixture clears the leftovers of dead runs, then
 * starts the reaper before it adds a namespace, so that a crash from there on still gets cleaned
 * up. TearDown removes the namespaces itself and closes the reaper's pipe last.
 */
#include "NetnsHarness.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace netns {

namespace {

// The pointers lead into the strings of `args`, which must stay alive and unchanged until the
// exec; the closing null is what ends the list for it.
std::vector<char*> Argv(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    return argv;
}

} // namespace

bool FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    // The sbin directories are added because ip and tcpdump may live there while PATH leaves them
    // out. PATH=/usr/bin makes the search try /usr/bin, /usr/sbin and /sbin.
    std::stringstream dirs(std::string(path ? path : "") + ":/usr/sbin:/sbin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Runs a command to its end, its output going nowhere; its exit status or -1.
int RunCommand(std::vector<std::string> args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv = Argv(args);
        execvp(argv[0], argv.data());
        // Reached only when the exec failed. _exit skips the exit handlers and the buffered output
        // copied from the parent, which exit would run and write a second time.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}


bool CChild::Start(std::vector<std::string> args, bool pipeStderr)
{
    int in[2], out[2], err[2] = {-1, -1};
    // Close-on-exec keeps these ends out of other children started later. If one of them held a
    // copy of in[1], CloseInput would not bring this child the end of its input. The copies made
    // by dup2 lack the flag and survive the exec.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
        (pipeStderr && pipe2(err, O_CLOEXEC) != 0))
        return false;
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        if (pipeStderr)
            dup2(err[1], STDERR_FILENO);
        std::vector<char*> argv = Argv(args);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The child's ends must be closed here: as long as this process held out[1], reading out[0]
    // would never report the end of the output.
    close(in[0]);
    close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (pipeStderr) {
        close(err[1]);
        m_err = err[0];
    }
    return m_pid > 0;
}

// The next line of the output that contains `part`; false at the end or the time limit.
bool CChild::WaitForLine(bool fromStderr, const std::string& part, std::string* line)
{
    std::string& pending = fromStderr ? m_errText : m_outText;
    const int fd = fromStderr ? m_err : m_out;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_LIMIT_MS);
    for (;;) {
        std::size_t end;
        // Takes one whole line at a time. With "a\nready\nno" pending and "ready" wanted, "a" is
        // recorded and dropped, "ready" is returned, and "no" stays for the next call. A last line
        // without its newline is not matched.
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string next = pending.substr(0, end);
            pending.erase(0, end + 1);
            m_lines.push_back(next);
            if (next.find(part) != std::string::npos) {
                if (line)
                    *line = next;
                return true;
            }
        }
        if (!ReadSome(fd, pending, deadline))
            return false;
    }
}

// Everything the program writes to its output until it ends.
bool CChild::ReadToEnd(std::string& all)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_LIMIT_MS);
    // Starts with what WaitForLine had read but not used. The caller passes an empty string, since
    // its old content ends up in m_outText.
    all.swap(m_outText);
    while (ReadSome(m_out, all, deadline)) {
    }
    // ReadSome returns false both at the end and at the deadline; m_eof tells the two apart.
    return m_eof;
}

void CChild::CloseInput()
{
    if (m_in >= 0)
        close(m_in);
    m_in = -1;
}

// Exit status, or -1 when it had to be killed.
int CChild::Wait()
{
    // Polls every 10 ms, up to 6000 times, because a blocking waitpid would hang along with the
    // child. Once the child is reaped, m_pid becomes -1, so no later signal can reach a process
    // that was given the same number.
    for (int waited = 0; m_pid > 0 && waited < WAIT_LIMIT_MS; waited += 10) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(10000);
    }
    Kill();
    return -1;
}

bool CChild::Signal(int signal)
{
    // The check matters: kill with -1 would signal every process this one is permitted to signal.
    return m_pid > 0 && kill(m_pid, signal) == 0;
}

void CChild::Kill()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // Runs also when Wait has already reaped the child, as Wait leaves the pipes open on that
    // path.
    for (int* fd : {&m_in, &m_out, &m_err})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

bool CChild::ReadSome(int fd, std::string& into,
                      std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without limit, so a passed deadline has to end here.
    if (fd < 0 || left.count() <= 0)
        return false;
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, static_cast<int>(left.count()));
    // An interrupted wait counts as progress: the caller loops and the time left is worked out
    // anew.
    if (ready < 0 && errno == EINTR)
        return true;
    if (ready <= 0)
        return false;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof(buffer));
    if (got <= 0) {
        m_eof = true;
        return false;
    }
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

bool CChild::WriteLine(const std::string& line)
{
    // A program that has ended makes the write fail instead of ending this process.
    signal(SIGPIPE, SIG_IGN);
    const std::string text = line + "\n";
    return m_in >= 0 && write(m_in, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool CNamespaceReaper::Start(const std::vector<std::string>& names)
{
    // cat blocks until the pipe's write end is closed, and only then does the loop run.
    // "netns-reaper" becomes $0, so the names added below start at $1 and make up "$@".
    std::vector<std::string> args = {
        "/bin/sh", "-c",
        "PATH=\"$PATH:/usr/sbin:/sbin\"; cat >/dev/null; for ns in \"$@\"; do "
        "for pid in $(ip netns pids \"$ns\"); do kill -9 \"$pid\"; done; "
        "ip netns del \"$ns\"; done",
        "netns-reaper"};
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char*> argv = Argv(args);
    int ends[2];
    // The flag also covers the write end: a copy inherited by a child program or by the shell
    // itself would keep cat waiting after this process is gone.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        // Out of this process's tree and session, so that killing the test spares it.
        setsid();
        // The second fork lets the middle process exit at once, so the waitpid below returns
        // quickly while the shell lives on without being a child of the test.
        if (fork() == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(ends[0], STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execv(argv[0], argv.data());
        }
        _exit(0);
    }
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        return false;
    }
    waitpid(pid, nullptr, 0);
    m_writeEnd = ends[1];
    return true;
}

void CNamespaceReaper::Release()
{
    if (m_writeEnd >= 0)
        close(m_writeEnd);
    m_writeEnd = -1;
}

void NetnsPairTest::SetUp()
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to create network namespaces (ip netns)";
    if (!FindProgram("ip"))
        GTEST_SKIP() << "needs ip (iproute2)";
    RemoveStaleNamespaces();
    const std::string base = "qvsonde" + std::to_string(getpid());
    m_searcherNs = base + "s";
    m_responderNs = base + "r";
    ASSERT_TRUE(m_reaper.Start({m_searcherNs, m_responderNs}));
    // A refusal at the first namespace means the environment forbids them, so the test skips. Once
    // one has been made, further failures count as errors.
    if (RunCommand({"ip", "netns", "add", m_searcherNs}) != 0)
        GTEST_SKIP() << "creating a network namespace is not allowed here";
    m_created.push_back(m_searcherNs);
    ASSERT_EQ(0, RunCommand({"ip", "netns", "add", m_responderNs}));
    m_created.push_back(m_responderNs);
    // Both ends are created directly inside their namespaces, so the name eth0 cannot clash with
    // an interface of the host.
    ASSERT_EQ(0, RunCommand({"ip", "link", "add", "eth0", "netns", m_searcherNs, "type", "veth",
                      "peer", "name", "eth0", "netns", m_responderNs}));
    const std::pair<std::string, const char*> ends[] = {{m_searcherNs, "10.77.0.1/24"},
                                                        {m_responderNs, "10.77.0.2/24"}};
    for (const auto& end : ends) {
        ASSERT_EQ(0, RunCommand({"ip", "-n", end.first, "addr", "add", end.second, "dev", "eth0"}));
        ASSERT_EQ(0, RunCommand({"ip", "-n", end.first, "link", "set", "eth0", "up"}));
        ASSERT_EQ(0, RunCommand({"ip", "-n", end.first, "link", "set", "lo", "up"}));
    }
    // The running flag, which the search looks for, follows the carrier a little later.
    for (const auto& end : ends)
        ASSERT_TRUE(WaitUntilRunning(end.first)) << end.first << " eth0 never came up";
}

bool NetnsPairTest::WaitUntilRunning(const std::string& ns)
{
    for (int waited = 0; waited < WAIT_LIMIT_MS; waited += 50) {
        CChild show;
        std::string text;
        if (show.Start({"ip", "-n", ns, "-o", "link", "show", "eth0"}, false) &&
            show.ReadToEnd(text) && show.Wait() == 0 &&
            text.find("state UP") != std::string::npos)
            return true;
        usleep(50000);
    }
    return false;
}

void NetnsPairTest::TearDown()
{
    for (const std::string& ns : m_created)
        RemoveNamespace(ns);
    m_reaper.Release();
}

// Ends whatever still runs in the namespace, then removes it.
void NetnsPairTest::RemoveNamespace(const std::string& ns)
{
    CChild pids;
    std::string text;
    if (pids.Start({"ip", "netns", "pids", ns}, false) && pids.ReadToEnd(text)) {
        std::stringstream list(text);
        long pid = 0;
        // Signalling 0 would hit this process's own group, and 1 is init.
        while (list >> pid)
            if (pid > 1)
                kill(static_cast<pid_t>(pid), SIGKILL);
    }
    pids.Wait();
    RunCommand({"ip", "netns", "del", ns});
}

// Namespaces of earlier runs whose process died before it could remove them.
void NetnsPairTest::RemoveStaleNamespaces()
{
    CChild list;
    if (!list.Start({"ip", "netns", "list"}, false))
        return;
    std::string text;
    list.ReadToEnd(text);
    list.Wait();
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned long pid = 0;
        char side = 0;
        // "qvsonde4711s (id: 0)" gives pid 4711 and side 's', and the name is cut at the space.
        // Signal 0 only asks whether the process exists; ESRCH alone proves it gone, since EPERM
        // would mean that it lives under another user.
        if (std::sscanf(line.c_str(), "qvsonde%lu%c", &pid, &side) == 2 &&
            (side == 's' || side == 'r') && kill(static_cast<pid_t>(pid), 0) != 0 &&
            errno == ESRCH)
            RemoveNamespace(line.substr(0, line.find(' ')));
    }
}

std::vector<std::string> NetnsPairTest::InNamespace(const std::string& ns,
                                                    std::vector<std::string> args)
{
    args.insert(args.begin(), {"ip", "netns", "exec", ns});
    return args;
}

} // namespace netns
