// Simulated recorders in a process of their own, so that the client's CPU time
// and memory are measured without them and they can run on other processors
// than the client. The benchmark program runs itself again with
// --serve-devices; the two talk in lines over pipes.
//
// Live frames carry their send time: the recorders stamp every live frame's record time with the
// wall clock at which the frame is due to leave (100-ns units since 1601).
#pragma once

#include <cstdint>
#include <cstdio>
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

    // Starts the process (program: this benchmark's own executable).
    bool Launch(const std::string& program);
    // One recorder per entry of channels, each playing the H.264 clip on all its channels at the
    // frame rate; their loopback ports come back in ports.
    bool Start(const std::string& clip, int width, int height, int frameRate,
               const std::vector<int>& channels, std::vector<unsigned short>& ports);
    // Frames sent so far by every recorder.
    std::uint64_t Sent();
    // The processors the recorders run on, as text.
    std::string Processors();

    // The recorders' side: serves the lines of standard input until it ends. Returns the exit
    // status.
    static int Serve();

private:
    std::string Ask(const std::string& line);

    pid_t m_pid;
    std::FILE* m_pToChild;
    std::FILE* m_pFromChild;
};
