// devsim: plays devices on loopback for trying the client by hand.
//   devsim --port N --devices K --channels C [--kind 0|2|3|4] [--user U] [--password P]
//          [--h264 CLIP] [--h265 CLIP] [--config-dir DIR] [--no-ptz]
//          [--report PORT [--report-id ID]] [--error COMMAND:CODE]...
// The first device listens on 127.0.0.1, port N, each next one on the port after. Runs until
// interrupted. Without --h264/--h265 the clips made at build time in devsim_clips/ beside the
// program are played. --report keeps each device reported to a client's listener on
// 127.0.0.1:PORT, the first under the device number ID and each next one under the number after;
// --error answers every request of that command id with that error code. Alarm commands are
// read from standard input (CSimAlarmScript.h; "help" lists them).
#include "CSimAlarmScript.h"
#include "CSimDevice.h"
#include "CSimReporter.h"

#include <csignal>
#include <signal.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: devsim --port N --devices K --channels C [--kind 0|2|3|4] "
                         "[--user U] [--password P] [--h264 CLIP] [--h265 CLIP] "
                         "[--config-dir DIR] [--no-ptz] [--report PORT [--report-id ID]] "
                         "[--error COMMAND:CODE]...\n");
    return 2;
}

bool ParseInt(const char* text, long low, long high, long& out)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < low || value > high)
        return false;
    out = value;
    return true;
}

// "COMMAND:CODE", each decimal or 0x hexadecimal.
bool ParseError(const char* text, devsim::CSimDeviceConfig& config)
{
    char* end = nullptr;
    const unsigned long command = std::strtoul(text, &end, 0);
    if (end == text || *end != ':')
        return false;
    const char* code = end + 1;
    const unsigned long value = std::strtoul(code, &end, 0);
    if (end == code || *end || command > 0xFFFFFFFFul || value == 0 || value > 0xFFFFFFFFul)
        return false;
    config.errorAnswers[static_cast<uint32_t>(command)] = static_cast<uint32_t>(value);
    return true;
}

// The build's clip of the codec beside the program, or empty when it is not there.
std::string DefaultClip(const char* codec)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return std::string();
    self[n] = '\0';
    std::string path(self);
    path = path.substr(0, path.rfind('/') + 1) + "devsim_clips/clip_352x288." + codec;
    if (access(path.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "devsim: no %s clip at %s, streams of that codec send nothing\n",
                     codec, path.c_str());
        return std::string();
    }
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    long port = -1, devices = 1, channels = 4, kind = devsim::KIND_DVR;
    long reportPort = 0, reportID = 1;
    devsim::CSimDeviceConfig config;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (!std::strcmp(option, "--no-ptz")) {
            config.ptz = false;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        bool ok = true;
        if (!std::strcmp(option, "--port"))
            ok = ParseInt(value, 1, 65535, port);
        else if (!std::strcmp(option, "--devices"))
            ok = ParseInt(value, 1, 256, devices);
        else if (!std::strcmp(option, "--channels"))
            ok = ParseInt(value, 1, 256, channels);
        else if (!std::strcmp(option, "--kind"))
            ok = ParseInt(value, 0, 4, kind) && kind != 1;
        else if (!std::strcmp(option, "--user"))
            config.userName = value;
        else if (!std::strcmp(option, "--password"))
            config.password = value;
        else if (!std::strcmp(option, "--h264"))
            config.clipH264 = value;
        else if (!std::strcmp(option, "--h265"))
            config.clipH265 = value;
        else if (!std::strcmp(option, "--config-dir"))
            config.configDir = value;
        else if (!std::strcmp(option, "--report"))
            ok = ParseInt(value, 1, 65535, reportPort);
        else if (!std::strcmp(option, "--report-id"))
            ok = ParseInt(value, 1, 0x7FFFFFFF, reportID);
        else if (!std::strcmp(option, "--error"))
            ok = ParseError(value, config);
        else
            ok = false;
        if (!ok)
            return Usage();
    }
    if (port < 0 || port + devices - 1 > 65535)
        return Usage();
    if (config.clipH264.empty())
        config.clipH264 = DefaultClip("h264");
    if (config.clipH265.empty())
        config.clipH265 = DefaultClip("h265");
    config.channels = static_cast<int>(channels);
    config.headKind = static_cast<int32_t>(kind);

    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    std::vector<std::unique_ptr<devsim::CSimReporter>> reporters;
    for (long i = 0; i < devices; ++i) {
        config.name = "devsim-" + std::to_string(i + 1);
        config.reportID = static_cast<uint32_t>(reportID + i);
        sims.emplace_back(new devsim::CSimDevice(config));
        const uint16_t devicePort = static_cast<uint16_t>(port + i);
        if (!sims.back()->Start(devicePort)) {
            std::fprintf(stderr, "devsim: cannot listen on 127.0.0.1:%u\n", devicePort);
            return 1;
        }
        std::printf("%s on 127.0.0.1:%u, kind %ld, %ld channels\n", config.name.c_str(),
                    devicePort, kind, channels);
        if (reportPort > 0) {
            reporters.emplace_back(new devsim::CSimReporter(*sims.back(), "127.0.0.1",
                                                           static_cast<uint16_t>(reportPort)));
            std::printf("%s reports to 127.0.0.1:%ld as device number %u\n", config.name.c_str(),
                        reportPort, config.reportID);
        }
    }
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::vector<devsim::CSimDevice*> served;
    for (auto& sim : sims)
        served.push_back(sim.get());
    devsim::CSimAlarmScript alarms(served, stdout, [] { kill(getpid(), SIGTERM); });
    alarms.Start(STDIN_FILENO);
    while (!g_stop)
        pause();
    alarms.Stop();
    reporters.clear();
    for (auto& sim : sims)
        sim->Stop();
    return 0;
}
