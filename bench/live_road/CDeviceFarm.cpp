/*
 * Runs simulated recorders in a child process and talks to it over two pipes, one line per
 * request. Launch starts the given program with --serve-devices, and Serve is the answering end:
 * it reads commands on stdin and prints each answer behind the command's own keyword, by which Ask
 * recognises it. Start, Sent and Processors are requests built on Ask, so Launch must have
 * succeeded first. Closing the pipe to the child ends the Serve loop.
 */
#include "CDeviceFarm.h"

#include "CSimDevice.h"
#include "CSimSession.h"
#include "SimFileTime.h"

#include <cstring>
#include <memory>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The live open of a recorder whose frames say when they left: the record time of frame n is the
// start time plus n frame periods, and the task sends frame n at that moment.
void StampLiveFrames(devsim::CSimDevice& device, int frameRate)
{
    // Shared by the copies of the handler, so a device's handles go on counting up from 1.
    auto handles = std::make_shared<std::uint64_t>(0);
    device.SetHandler(
        devsim::CMD_LIVE_START, [&device, frameRate, handles](devsim::CSimSession& session,
                                                              const devsim::CSimPacket& packet) {
            if (packet.payload.size() < static_cast<size_t>(devsim::kStreamValueLength)) {
                session.ReplyError(packet, devsim::ERR_BAD_REQUEST);
                return;
            }
            unsigned char handle[8];
            devsim::Put64(handle, ++*handles);
            session.Reply(packet, devsim::PACKET_SUCCESS, handle, sizeof(handle));
            devsim::CSimStreamSpec spec;
            std::memcpy(spec.task, packet.extension, devsim::kExtGUIDLength);
            spec.channels.push_back(devsim::Get32(packet.payload.data()));
            spec.dataCommand = devsim::CMD_LIVE_DATA;
            spec.streamType = packet.payload[4];
            spec.clip = device.GetClip(spec.streamType);
            spec.frameRate = frameRate;
            spec.startTime = devsim::FileTimeNow();
            device.StartTask(session, spec);
        });
}

} // namespace

// Joins runs of set processors into ranges: 0, 1, 2 and 5 give "0-2,5"; an empty set gives an
// empty string.
std::string CDeviceFarm::CpuList(const cpu_set_t& set)
{
    std::string text;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set))
            continue;
        int last = cpu;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set))
            ++last;
        text += (text.empty() ? "" : ",") + std::to_string(cpu);
        if (last > cpu)
            text += "-" + std::to_string(last);
        cpu = last;
    }
    return text;
}

std::string CDeviceFarm::OwnCpuList()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof(set), &set);
    return CpuList(set);
}

// Reads the form CpuList writes: "0-2,5" sets 0, 1, 2 and 5. Text that names no processor gives
// false. On false the set may already hold the items before the bad one, so use it only after
// true.
bool CDeviceFarm::ParseCpuList(const std::string& text, cpu_set_t& set)
{
    CPU_ZERO(&set);
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t dash = item.find('-');
        const std::string firstText = item.substr(0, dash);
        const std::string lastText = dash == std::string::npos ? firstText : item.substr(dash + 1);
        // At most four digits keeps std::stoi from overflowing; a second dash, as in "1-2-3",
        // fails the digit test.
        if (firstText.empty() || lastText.empty() ||
            firstText.find_first_not_of("0123456789") != std::string::npos ||
            lastText.find_first_not_of("0123456789") != std::string::npos ||
            firstText.size() > 4 || lastText.size() > 4)
            return false;
        const int first = std::stoi(firstText);
        const int last = std::stoi(lastText);
        if (first > last || last >= CPU_SETSIZE)
            return false;
        for (int cpu = first; cpu <= last; ++cpu)
            CPU_SET(cpu, &set);
    }
    return CPU_COUNT(&set) > 0;
}

CDeviceFarm::CDeviceFarm() : m_pid(-1), m_pToChild(nullptr), m_pFromChild(nullptr) {}

CDeviceFarm::~CDeviceFarm()
{
    // Closing this end gives the child end of file on stdin, which ends Serve. Waiting first would
    // block, as the child would still be reading.
    if (m_pToChild)
        std::fclose(m_pToChild);
    if (m_pFromChild)
        std::fclose(m_pFromChild);
    if (m_pid > 0)
        waitpid(m_pid, nullptr, 0);
}

bool CDeviceFarm::Launch(const std::string& program, const std::string& cpus)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0)
        return false;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    m_pid = fork();
    if (m_pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[0]);
        // The child must drop its copy of the write end of its own stdin, or it would never see
        // end of file there.
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        execl(program.c_str(), program.c_str(), "--serve-devices", cpus.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl failed; _exit leaves without flushing the stdio buffers copied
        // from the parent.
        _exit(127);
    }
    close(toChild[0]);
    // With the parent's copy of this write end gone, the child's exit shows up in Ask as end of
    // file instead of an endless wait.
    close(fromChild[1]);
    if (m_pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return false;
    }
    m_pToChild = fdopen(toChild[1], "w");
    m_pFromChild = fdopen(fromChild[0], "r");
    return m_pToChild && m_pFromChild;
}

// Sends one request and returns the answer without its keyword: "cpus" answered by "cpus 0-3"
// gives "0-3". Empty when there are no pipes or the child's output ends.
std::string CDeviceFarm::Ask(const std::string& line)
{
    if (!m_pToChild || !m_pFromChild)
        return std::string();
    std::fputs((line + "\n").c_str(), m_pToChild);
    std::fflush(m_pToChild);
    const std::string keyword = line.substr(0, line.find(' '));
    char buffer[4096];
    // Only the answer counts; anything else the recorders print is passed over.
    while (std::fgets(buffer, sizeof(buffer), m_pFromChild)) {
        std::string answer(buffer);
        if (!answer.empty() && answer.back() == '\n')
            answer.pop_back();
        if (answer.compare(0, keyword.size() + 1, keyword + " ") == 0)
            return answer.substr(keyword.size() + 1);
    }
    return std::string();
}

// Asks for one recorder per entry of channels. One that does not start reports no port, so fewer
// ports than entries means false. The clip path must hold no blanks, as Serve splits the line at
// them.
bool CDeviceFarm::Start(const std::string& clip, int width, int height, int frameRate,
                        const std::vector<int>& channels, std::vector<unsigned short>& ports)
{
    std::ostringstream line;
    line << "start " << width << ' ' << height << ' ' << frameRate << ' ' << clip;
    for (int c : channels)
        line << ' ' << c;
    std::istringstream answer(Ask(line.str()));
    ports.clear();
    unsigned short port;
    while (answer >> port)
        ports.push_back(port);
    return ports.size() == channels.size();
}

std::uint64_t CDeviceFarm::Sent()
{
    return std::strtoull(Ask("sent").c_str(), nullptr, 10);
}

std::string CDeviceFarm::Processors()
{
    return Ask("cpus");
}

int CDeviceFarm::Serve(const std::string& cpus)
{
    if (!cpus.empty()) {
        cpu_set_t set;
        // Set before any device is started, since new threads inherit the affinity of the thread
        // that makes them.
        if (!ParseCpuList(cpus, set) || sched_setaffinity(0, sizeof(set), &set) != 0) {
            std::fprintf(stderr, "the recorders cannot run on processors %s\n", cpus.c_str());
            return 2;
        }
    }
    // What the recorders got, not what was asked for.
    const std::string processors = OwnCpuList();
    std::vector<std::unique_ptr<devsim::CSimDevice>> devices;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), stdin)) {
        std::istringstream in(buffer);
        std::string command;
        in >> command;
        std::string answer;
        if (command == "start") {
            devsim::CSimDeviceConfig config;
            in >> config.clipWidth >> config.clipHeight >> config.frameRate >> config.clipH264;
            int count;
            while (in >> count) {
                config.channels = count;
                devices.emplace_back(new devsim::CSimDevice(config));
                StampLiveFrames(*devices.back(), config.frameRate);
                if (devices.back()->Start())
                    answer +=
                        (answer.empty() ? "" : " ") + std::to_string(devices.back()->GetPort());
            }
        } else if (command == "sent") {
            std::uint64_t sent = 0;
            for (const auto& device : devices)
                sent += device->BlocksSent();
            answer = std::to_string(sent);
        } else if (command == "cpus") {
            answer = processors;
        } else {
            continue;
        }
        std::printf("%s %s\n", command.c_str(), answer.c_str());
        // Output to a pipe is fully buffered; unflushed, the answer would stay here while Ask
        // waits for it.
        std::fflush(stdout);
    }
    devices.clear();
    return 0;
}
