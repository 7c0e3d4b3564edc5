// Running programs in two network namespaces joined by a veth pair, for end-to-end tests of the
// LAN search: child processes with piped input and output, and a fixture that makes the
// namespaces (root only; the tests skip otherwise) and removes them even when the test process
// dies.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace netns {

// A bound for failures only, well beyond the nine seconds (three 3 s cycles) after which the
// search gives a silent device up, which the tests wait for.
const int WAIT_LIMIT_MS = 60000;

bool FindProgram(const char* name);
// Runs a command to its end, its output going nowhere; its exit status or -1.
int RunCommand(std::vector<std::string> args);

// A program started with pipes on its standard input and output (and error, when asked).
class CChild
{
public:
    ~CChild() { Kill(); }

    bool Start(std::vector<std::string> args, bool pipeStderr);
    // The next line of the output that contains `part`; false at the end or the time limit.
    bool WaitForLine(bool fromStderr, const std::string& part, std::string* line = nullptr);
    // Everything the program writes to its output until it ends.
    bool ReadToEnd(std::string& all);
    // Writes a line to the program's input.
    bool WriteLine(const std::string& line);
    void CloseInput();
    // Exit status, or -1 when it had to be killed.
    int Wait();
    // Sends a signal to the program (SIGSTOP, SIGCONT, ...); false when it is not running.
    bool Signal(int signal);
    void Kill();
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    bool ReadSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline);

    pid_t m_pid = -1;
    int m_in = -1, m_out = -1, m_err = -1;
    std::string m_outText, m_errText;
    std::vector<std::string> m_lines;
    bool m_eof = false;
};

// Removes the namespaces, ending whatever still runs in them, once this process is gone, even
// when it crashes or is killed: a detached shell waits for the end of a pipe whose only writer
// is this process. After a normal TearDown it finds nothing left to remove.
class CNamespaceReaper
{
public:
    ~CNamespaceReaper() { Release(); }
    bool Start(const std::vector<std::string>& names);
    void Release();

private:
    int m_writeEnd = -1;
};

// Two namespaces named after this process, joined by a veth pair whose ends are both "eth0"
// (10.77.0.1/24 for the searcher, 10.77.0.2/24 for the responder); removed again whatever
// happens in the test. Derived fixtures check IsSkipped() after calling SetUp. Child processes
// are locals of the test body: they end with it, before the namespaces are removed.
class NetnsPairTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static bool WaitUntilRunning(const std::string& ns);
    // Ends whatever still runs in the namespace, then removes it.
    static void RemoveNamespace(const std::string& ns);
    // Namespaces of earlier runs whose process died before it could remove them.
    static void RemoveStaleNamespaces();
    static std::vector<std::string> InNamespace(const std::string& ns, std::vector<std::string> args);

    std::string m_searcherNs, m_responderNs;
    std::vector<std::string> m_created;
    CNamespaceReaper m_reaper;
};

} // namespace netns
