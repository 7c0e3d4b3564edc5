// The devsim program in a process of its own, so that the client's time and memory are measured
// without it: started with its command line, fed command lines on its standard input, its
// answer lines read from its standard output.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class CSimProcess
{
public:
    CSimProcess() = default;
    // Ends the program ("quit", then a signal if it lingers) and waits for it.
    ~CSimProcess();
    CSimProcess(const CSimProcess&) = delete;
    CSimProcess& operator=(const CSimProcess&) = delete;

    bool Launch(const std::string& program, const std::vector<std::string>& arguments);
    bool Send(const std::string& line);
    // The next output line; false when none comes within the limit or the program ended.
    bool ReadLine(std::string& line, int limitMs);
    // Sends the signal to the program (a stop, a continue, a kill); false when none runs.
    bool Signal(int signal);
    // True once the program has ended (it is then reaped), with its wait status.
    bool Ended(int& status);
    // The program's process id; -1 before the launch and once it has been reaped.
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_status = 0; // the wait status of a program that ended
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_pending;
};
