// Simulated recorders in a process of their own, so that the client's CPU time and memory are
// measured without them. They stay on the processors the benchmark was given (they compete with
// the client there, as the recorders' share of a small machine would), unless other processors
// are named. The benchmark program runs itself again with --serve-devices; the two talk in lines
// over pipes.
//
// Live frames carry their send time: the recorders stamp every live frame's record time with the
// wall clock at which the frame is due to leave (100-ns units since 1601).
#pragma once

#include <cstdint>
#include <cstdio>
#include <sched.h>
#include <string>
#include <sys/types.h>
#include <vector>

class CDeviceFarm
{
public:
    CDeviceFarm();
    // Ends the recorders' process.
    ~CDeviceFarm();
    CDeviceFarm(const CDeviceFarm&) = delete;
    CDeviceFarm& operator=(const CDeviceFarm&) = delete;

    // Starts the process (program: this benchmark's own executable) on the processors in
    // cpus (a list such as "2-3,6"), or on the ones this process has when cpus is empty.
    bool Launch(const std::string& program, const std::string& cpus);
    // One recorder per entry of channels, each playing the H.264 clip on all its channels at the
    // frame rate; their loopback ports come back in ports.
    bool Start(const std::string& clip, int width, int height, int frameRate,
               const std::vector<int>& channels, std::vector<unsigned short>& ports);
    // Frames sent so far by every recorder.
    std::uint64_t Sent();
    // The processors the recorders run on, as a list.
    std::string Processors();

    // The recorders' side, on the processors in cpus (empty: those it was given): serves the
    // lines of standard input until it ends. Returns the exit status.
    static int Serve(const std::string& cpus);

    // A list of processors such as "0-1,4"; false for anything else or a processor this
    // machine does not have.
    static bool ParseCpuList(const std::string& text, cpu_set_t& set);
    static std::string CpuList(const cpu_set_t& set);
    // The processors the calling thread may run on.
    static std::string OwnCpuList();

private:
    std::string Ask(const std::string& line);

    pid_t m_pid;
    std::FILE* m_pToChild;
    std::FILE* m_pFromChild;
};
