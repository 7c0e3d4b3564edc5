/*
 * Runs a child program and exchanges text lines with it over two pipes, one to its standard input
 * and one from its standard output. Launch must come first, as it sets the process id and pipe
 * ends the other methods use. Once the child has been reaped m_pid becomes -1, so Signal cannot
 * hit an unrelated process that was given the same number.
 */
#include "CSimProcess.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

CSimProcess::~CSimProcess()
{
    if (m_pid <= 0)
        return;
    Send("quit");
    std::string line;
    // Allows about five seconds at most, 50 rounds of up to 100 ms. ReadLine serves as the pause
    // and also drains the output, so a child blocked on a full pipe can still finish.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            break;
        }
        ReadLine(line, 100);
    }
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        // Waits for the killed child so that no zombie is left.
        waitpid(m_pid, nullptr, 0);
    }
    close(m_toChild);
    close(m_fromChild);
}

bool CSimProcess::Launch(const std::string& program, const std::vector<std::string>& arguments)
{
    int in[2], out[2];
    if (pipe(in) != 0)
        return false;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    // Built before fork, so the child need not allocate memory between fork and execv. The
    // pointers borrow the caller's strings.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        // A session of its own: in the bench's process group a stopped program is hung up
        // (SIGHUP, which ends it) when the group is orphaned, as it is once the shell that
        // started the bench in the background exits.
        setsid();
        // Ends with the bench, also when the bench is killed (a stopped program would linger).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The originals are closed once duplicated; a write end of its own input left open would
        // keep the child from ever seeing end of file.
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. Launch has returned true in the parent all the same, so
        // the failure shows as exit status 127 from Ended.
        _exit(127);
    }
    // With the child's ends closed here, read reports end of file once the child's side is closed.
    close(in[0]);
    close(out[1]);
    m_toChild = in[1];
    m_fromChild = out[0];
    return m_pid > 0;
}

bool CSimProcess::Send(const std::string& line)
{
    const std::string text = line + "\n";
    return write(m_toChild, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool CSimProcess::Signal(int signal)
{
    return m_pid > 0 && kill(m_pid, signal) == 0;
}

bool CSimProcess::Ended(int& status)
{
    if (m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        m_pid = -1;
    // The status is kept in m_status, so calls after the child was reaped report it again.
    status = m_status;
    return m_pid <= 0;
}

bool CSimProcess::ReadLine(std::string& line, int limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // Buffered text is searched before the clock is checked, so a line already received is
        // returned even with a limit of 0.
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return true;
        }
        // Recomputed each round, so output arriving in pieces does not stretch the limit: with 100
        // ms and data after 60, the next poll waits about 40.
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - std::chrono::steady_clock::now())
                                              .count());
        if (left <= 0)
            return false;
        pollfd ready = {m_fromChild, POLLIN, 0};
        if (poll(&ready, 1, left) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = read(m_fromChild, buffer, sizeof(buffer));
        // On end of file or error an unfinished line stays in m_pending and is not returned.
        if (got <= 0)
            return false;
        m_pending.append(buffer, static_cast<size_t>(got));
    }
}
