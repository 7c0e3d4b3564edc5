// End to end across two network namespaces joined by a veth pair: a responder in one is found
// by a searcher in the other, and the search datagram and its answer are checked on the wire
// with tcpdump.
#include "SondeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char PROBE[] = QV_TEST_BINARY_DIR "/tests/bin/sonde_probe";
const int WAIT_LIMIT_MS = 30000;  // a bound for failures only; the search needs ~3 s

bool FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(std::string(path ? path : "") + ":/usr/sbin:/sbin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::vector<char*> Argv(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    return argv;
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
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A program started with pipes on its standard input and output (and error, when asked).
class CChild
{
public:
    ~CChild() { Kill(); }

    bool Start(std::vector<std::string> args, bool pipeStderr)
    {
        int in[2], out[2], err[2] = {-1, -1};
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
    bool WaitForLine(bool fromStderr, const std::string& part, std::string* line = nullptr)
    {
        std::string& pending = fromStderr ? m_errText : m_outText;
        const int fd = fromStderr ? m_err : m_out;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_LIMIT_MS);
        for (;;) {
            std::size_t end;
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
    bool ReadToEnd(std::string& all)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_LIMIT_MS);
        all.swap(m_outText);
        while (ReadSome(m_out, all, deadline)) {
        }
        return m_eof;
    }

    void CloseInput()
    {
        if (m_in >= 0)
            close(m_in);
        m_in = -1;
    }

    // Exit status, or -1 when it had to be killed.
    int Wait()
    {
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

    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        for (int* fd : {&m_in, &m_out, &m_err})
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
    }

    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    bool ReadSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (fd < 0 || left.count() <= 0)
            return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left.count()));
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

    pid_t m_pid = -1;
    int m_in = -1, m_out = -1, m_err = -1;
    std::string m_outText, m_errText;
    std::vector<std::string> m_lines;
    bool m_eof = false;
};

// The payloads of the UDP datagrams of an Ethernet capture, with their IPv4 TTL and
// destination.
struct Captured {
    unsigned ttl;
    std::string destination;
    unsigned port;
    std::vector<char> payload;
};

bool ParsePcap(const std::string& file, std::vector<Captured>& datagrams)
{
    auto u32 = [&](std::size_t at) {
        tuint32 value;
        std::memcpy(&value, file.data() + at, 4);
        return value;
    };
    if (file.size() < 24 || (u32(0) != 0xA1B2C3D4 && u32(0) != 0xA1B23C4D) || u32(20) != 1)
        return false;
    for (std::size_t at = 24; at + 16 <= file.size();) {
        const std::size_t length = u32(at + 8);
        const std::size_t frame = at + 16;
        if (frame + length > file.size())
            return false;
        at = frame + length;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file.data() + frame);
        if (length < 14 + 20 + 8 || bytes[12] != 0x08 || bytes[13] != 0x00)
            continue;
        const unsigned char* ip = bytes + 14;
        const std::size_t ipHeader = (ip[0] & 0x0F) * 4u;
        if (ip[9] != 17 || length < 14 + ipHeader + 8)
            continue;
        const unsigned char* udp = ip + ipHeader;
        const std::size_t udpLength = (udp[4] << 8) | udp[5];
        if (udpLength < 8 || 14 + ipHeader + udpLength > length)
            continue;
        char destination[16];
        std::snprintf(destination, sizeof(destination), "%u.%u.%u.%u", ip[16], ip[17], ip[18],
                      ip[19]);
        datagrams.push_back({ip[8], destination, static_cast<unsigned>((udp[2] << 8) | udp[3]),
                             std::vector<char>(udp + 8, udp + udpLength)});
    }
    return true;
}

// Removes the namespaces, ending whatever still runs in them, once this process is gone, even
// when it crashes or is killed: a detached shell waits for the end of a pipe whose only writer
// is this process. After a normal TearDown it finds nothing left to remove.
class CNamespaceReaper
{
public:
    ~CNamespaceReaper() { Release(); }

    bool Start(const std::vector<std::string>& names)
    {
        std::vector<std::string> args = {
            "/bin/sh", "-c",
            "PATH=\"$PATH:/usr/sbin:/sbin\"; cat >/dev/null; for ns in \"$@\"; do "
            "for pid in $(ip netns pids \"$ns\"); do kill -9 \"$pid\"; done; "
            "ip netns del \"$ns\"; done",
            "sonde-netns-reaper"};
        args.insert(args.end(), names.begin(), names.end());
        std::vector<char*> argv = Argv(args);
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        const pid_t pid = fork();
        if (pid == 0) {
            // Out of this process's tree and session, so that killing the test spares it.
            setsid();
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

    void Release()
    {
        if (m_writeEnd >= 0)
            close(m_writeEnd);
        m_writeEnd = -1;
    }

private:
    int m_writeEnd = -1;
};

// Two namespaces named after this process, joined by a veth pair whose ends are both "eth0";
// removed again whatever happens in the test.
class SondeNetnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to create network namespaces (ip netns)";
        if (!FindProgram("ip") || !FindProgram("tcpdump"))
            GTEST_SKIP() << "needs ip (iproute2) and tcpdump";
        RemoveStaleNamespaces();
        const std::string base = "qvsonde" + std::to_string(getpid());
        m_searcherNs = base + "s";
        m_responderNs = base + "r";
        ASSERT_TRUE(m_reaper.Start({m_searcherNs, m_responderNs}));
        if (RunCommand({"ip", "netns", "add", m_searcherNs}) != 0)
            GTEST_SKIP() << "creating a network namespace is not allowed here";
        m_created.push_back(m_searcherNs);
        ASSERT_EQ(0, RunCommand({"ip", "netns", "add", m_responderNs}));
        m_created.push_back(m_responderNs);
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
        ASSERT_EQ(0, access(PROBE, X_OK)) << PROBE;
    }

    static bool WaitUntilRunning(const std::string& ns)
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

    void TearDown() override
    {
        for (CChild* child : m_children)
            child->Kill();
        for (const std::string& ns : m_created)
            RemoveNamespace(ns);
        m_reaper.Release();
    }

    // Ends whatever still runs in the namespace, then removes it.
    static void RemoveNamespace(const std::string& ns)
    {
        CChild pids;
        std::string text;
        if (pids.Start({"ip", "netns", "pids", ns}, false) && pids.ReadToEnd(text)) {
            std::stringstream list(text);
            long pid = 0;
            while (list >> pid)
                if (pid > 1)
                    kill(static_cast<pid_t>(pid), SIGKILL);
        }
        pids.Wait();
        RunCommand({"ip", "netns", "del", ns});
    }

    // Namespaces of earlier runs whose process died before it could remove them.
    static void RemoveStaleNamespaces()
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
            if (std::sscanf(line.c_str(), "qvsonde%lu%c", &pid, &side) == 2 &&
                (side == 's' || side == 'r') && kill(static_cast<pid_t>(pid), 0) != 0 &&
                errno == ESRCH)
                RemoveNamespace(line.substr(0, line.find(' ')));
        }
    }

    std::vector<std::string> InNamespace(const std::string& ns, std::vector<std::string> args)
    {
        args.insert(args.begin(), {"ip", "netns", "exec", ns});
        return args;
    }

    void Track(CChild& child) { m_children.push_back(&child); }

    std::string m_searcherNs, m_responderNs;
    std::vector<std::string> m_created;
    std::vector<CChild*> m_children;
    CNamespaceReaper m_reaper;
};

TEST_F(SondeNetnsTest, ResponderIsFoundAcrossTheLinkAndGoesWhenItStops)
{
    CChild capture, responder, searcher;
    Track(capture);
    Track(responder);
    Track(searcher);

    // On the responder's side: the first search datagram and the answer to it.
    ASSERT_TRUE(capture.Start(
        InNamespace(m_responderNs,
                    {"tcpdump", "-i", "eth0", "-n", "-U", "-c", "2", "--immediate-mode", "-w",
                     "-",
                     "udp and dst port 23456 and (dst host 234.55.55.55 or dst host "
                     "234.55.55.56)"}),
        true));
    ASSERT_TRUE(capture.WaitForLine(true, "listening on")) << "tcpdump did not start";

    ASSERT_TRUE(responder.Start(
        InNamespace(m_responderNs, {PROBE, "respond", "02:00:5e:10:00:2a", "10.77.0.2",
                                    "255.255.255.0", "10.77.0.254", "10.77.0.53", "10.77.0.54",
                                    "2", "9008", "01020305", "eth0"}),
        false));
    ASSERT_TRUE(responder.WaitForLine(false, "ready"));

    ASSERT_TRUE(searcher.Start(InNamespace(m_searcherNs, {PROBE, "search"}), false));
    ASSERT_TRUE(searcher.WaitForLine(false, "ready"));

    std::string found;
    ASSERT_TRUE(searcher.WaitForLine(false, "notice ", &found)) << "no device found";
    EXPECT_EQ("notice 1 02:00:5e:10:00:2a 10.77.0.2 255.255.255.0 10.77.0.254 10.77.0.53 "
              "10.77.0.54 259 9008 1.2.3.beta5 eth0",
              found);

    std::string pcap;
    EXPECT_TRUE(capture.ReadToEnd(pcap));
    EXPECT_EQ(0, capture.Wait());
    std::vector<Captured> datagrams;
    ASSERT_TRUE(ParsePcap(pcap, datagrams));
    ASSERT_EQ(2u, datagrams.size());
    for (const Captured& datagram : datagrams) {
        EXPECT_EQ(23456u, datagram.port);
        EXPECT_EQ(5u, datagram.ttl);
    }
    MultiCastInfo request{};
    CMultiCastPacket::MakeSearchRequest(request);
    std::vector<char> expected(140, 0);
    std::memcpy(expected.data(), "MHED\x04\x00\x01\x00\x01\x00\x00\x00", 12);
    EXPECT_EQ("234.55.55.55", datagrams[0].destination);
    EXPECT_EQ(expected, datagrams[0].payload);
    EXPECT_EQ(Bytes(request), datagrams[0].payload);

    // The answer, byte by byte at its offsets.
    auto put = [&expected](std::size_t at, const char* bytes, std::size_t size) {
        std::memcpy(expected.data() + at, bytes, size);
    };
    std::fill(expected.begin(), expected.end(), 0);
    put(0, "MHED\x04\x00\x01\x00\x02\x00\x00\x00", 12);
    put(12, "eth0", 4);
    put(32, "\x02\x00\x5e\x10\x00\x2a", 6);
    put(38, "\x30\x23", 2);                               // port 9008
    put(40, "\x0a\x4d\x00\x02\xff\xff\xff\x00\x0a\x4d\x00\xfe", 12);
    put(52, "\x05\x03\x02\x01", 4);                       // 1.2.3.beta5
    put(64, "\x02", 1);                                   // IP camera
    put(112, "\x0a\x4d\x00\x35\x0a\x4d\x00\x36", 8);
    EXPECT_EQ("234.55.55.56", datagrams[1].destination);
    EXPECT_EQ(expected, datagrams[1].payload);

    // The responder stops answering: gone within three cycles, and nothing else was said.
    responder.CloseInput();
    EXPECT_EQ(0, responder.Wait());
    std::string gone;
    ASSERT_TRUE(searcher.WaitForLine(false, "notice ", &gone)) << "device never went";
    EXPECT_EQ("notice 2 02:00:5e:10:00:2a 10.77.0.2 255.255.255.0 10.77.0.254 10.77.0.53 "
              "10.77.0.54 259 9008 1.2.3.beta5 eth0",
              gone);

    searcher.CloseInput();
    EXPECT_EQ(0, searcher.Wait());
}

}  // namespace
