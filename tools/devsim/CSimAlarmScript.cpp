/*
 * Turns text command lines into alarm notices on simulated devices. A reader thread gathers bytes
 * from the descriptor into lines and passes each to Execute, which checks the words, calls the
 * devices and writes the answer. A burst runs on a second thread that uses the same devices and
 * the same answer stream, so answers go out under a lock. Starting a burst first ends the one
 * before it, and shutting down ends the reader before the burst.
 */
#include "CSimAlarmScript.h"

#include "CSimDevice.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace devsim {

namespace {

// Leaves kind untouched when the word is unknown. The codes 1, 2 and 3 are also written directly
// into the targets that StartBurst builds, so both places must agree.
bool ParseKind(const std::string& word, uint8_t& kind)
{
    if (word == "motion" || word == "1")
        kind = 1;
    else if (word == "sensor" || word == "2")
        kind = 2;
    else if (word == "vloss" || word == "3")
        kind = 3;
    else
        return false;
    return true;
}

bool ParseNumber(const std::string& word, long low, long high, long& out)
{
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so "12x" leaves end at the x and fails. An
    // empty word would leave end at the terminator and pass as 0, hence the separate test. out is
    // written only on success.
    if (word.empty() || *end || value < low || value > high)
        return false;
    out = value;
    return true;
}

const char HELP[] =
    "commands: alarm <device|all> <motion|sensor|vloss> <index> <on|off>; "
    "burst <n> <seconds> [device|all]; stop; help; quit";

} // namespace

CSimAlarmScript::CSimAlarmScript(const std::vector<CSimDevice*>& devices, std::FILE* answers,
                                 std::function<void()> quit)
    : m_Devices(devices), m_pAnswers(answers), m_Quit(std::move(quit))
{
}

CSimAlarmScript::~CSimAlarmScript()
{
    // Destroying a std::thread that is still joinable terminates the program, so both threads must
    // be joined before the members go.
    Stop();
}

void CSimAlarmScript::Start(int fd)
{
    // The flag stays set after the input has ended, so reading from another descriptor needs a
    // Stop first.
    if (m_bReading)
        return;
    m_bReading = true;
    m_Reader = std::thread(&CSimAlarmScript::ReadLoop, this, fd);
}

void CSimAlarmScript::Stop()
{
    // The reader goes first because a line it is executing may still start a burst; StopBurst then
    // catches that one too. Not to be called on the reader's own thread, for instance from the
    // quit callback, since a thread can't join itself.
    m_bReading = false;
    if (m_Reader.joinable())
        m_Reader.join();
    StopBurst();
}

void CSimAlarmScript::ReadLoop(int fd)
{
    // Holds an unfinished line between reads: "alarm 1 mo" waits here until "tion 0 on" and its
    // newline arrive. One read may also bring several lines, which the inner loop takes one by
    // one.
    std::string pending;
    char buffer[4096];
    while (m_bReading) {
        // Polls, so that Stop needs no input to end the thread.
        pollfd ready = {fd, POLLIN, 0};
        // A timeout returns to the loop test, so Stop waits up to about 200 ms for an idle reader.
        const int n = poll(&ready, 1, 200);
        if (n <= 0)
            continue;
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0)
            break; // end of input: the devices go on serving
        pending.append(buffer, static_cast<size_t>(got));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            Execute(line);
        }
    }
}

void CSimAlarmScript::Answer(const std::string& line)
{
    // Commands and a burst answer from different threads; the lock keeps each line and its flush
    // together. The flush lets a program reading through a pipe see the answer at once.
    std::lock_guard<std::mutex> guard(m_AnswerLock);
    std::fprintf(m_pAnswers, "%s\n", line.c_str());
    std::fflush(m_pAnswers);
}

bool CSimAlarmScript::Devices(const std::string& word, std::vector<CSimDevice*>& out) const
{
    if (word == "all") {
        out = m_Devices;
        return true;
    }
    long number = 0;
    // With no devices the range is 1 to 0, so every number is refused, while "all" still succeeds
    // with an empty list.
    if (!ParseNumber(word, 1, static_cast<long>(m_Devices.size()), number))
        return false;
    out.assign(1, m_Devices[static_cast<size_t>(number - 1)]);
    return true;
}

void CSimAlarmScript::Execute(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    // Extraction splits at any white space, so the carriage return of a CRLF line disappears here
    // as well.
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.empty())
        return;
    const std::string& command = words[0];
    if (command == "alarm" && words.size() == 5) {
        std::vector<CSimDevice*> devices;
        uint8_t kind = 0;
        long index = 0;
        const bool on = words[4] == "on" || words[4] == "1";
        // All words are checked before the first notice, so a mistake in any of them sends
        // nothing.
        if (!Devices(words[1], devices) || !ParseKind(words[2], kind) ||
            !ParseNumber(words[3], 0, 255, index) ||
            !(on || words[4] == "off" || words[4] == "0")) {
            Answer("error: alarm <device|all> <motion|sensor|vloss> <index> <on|off>");
            return;
        }
        // Adds up the connections over the devices: two devices with 2 and 1 logged-in connections
        // answer "ok 3".
        int sent = 0;
        for (CSimDevice* device : devices)
            sent += device->NotifyAlarm(0, kind, static_cast<uint8_t>(index), on ? 1 : 0);
        Answer("ok " + std::to_string(sent));
    } else if (command == "burst" && (words.size() == 3 || words.size() == 4)) {
        long perSecond = 0;
        char* end = nullptr;
        const double seconds = std::strtod(words[2].c_str(), &end);
        std::vector<CSimDevice*> devices;
        // Written as !(seconds > 0) so that a NaN, which strtod accepts, is refused along with
        // zero and negative values.
        if (!ParseNumber(words[1], 1, 100000, perSecond) || *end || !(seconds > 0) ||
            !Devices(words.size() == 4 ? words[3] : std::string("all"), devices)) {
            Answer("error: burst <n> <seconds> [device|all]");
            return;
        }
        StartBurst(static_cast<int>(perSecond), seconds, devices);
        // The burst thread is already running, so a very short burst may print its "burst done"
        // line before this one.
        Answer("ok burst");
    } else if (command == "stop" && words.size() == 1) {
        StopBurst();
        Answer("ok");
    } else if (command == "help") {
        Answer(HELP);
    } else if (command == "quit") {
        Answer("ok");
        if (m_Quit)
            m_Quit();
    } else {
        Answer(std::string("error: ") + HELP);
    }
}

void CSimAlarmScript::StartBurst(int perSecond, double seconds,
                                 const std::vector<CSimDevice*>& devices)
{
    // Must come before the guard below, because StopBurst takes the same non-recursive lock. It
    // also leaves m_Burst unjoinable, which the assignment of a new thread requires.
    StopBurst();
    std::vector<Target> targets;
    for (CSimDevice* device : devices) {
        const CSimDeviceConfig config = device->GetConfig();
        // The index travels in 8 bits, so numbers from 256 on are left out instead of wrapping
        // round to 0. Two channels and one sensor give five targets: motion 0, video loss 0,
        // motion 1, video loss 1, sensor 0.
        for (int c = 0; c < config.channels && c < 256; ++c) {
            targets.push_back({device, 1, static_cast<uint8_t>(c)});
            targets.push_back({device, 3, static_cast<uint8_t>(c)});
        }
        for (int s = 0; s < config.sensors && s < 256; ++s)
            targets.push_back({device, 2, static_cast<uint8_t>(s)});
    }
    std::lock_guard<std::mutex> guard(m_BurstLock);
    m_bBursting = true;
    // The targets are captured by value, as the thread outlives this call and its local vector.
    m_Burst = std::thread([this, targets, perSecond, seconds] {
        using Clock = std::chrono::steady_clock;
        // A fraction is cut off: 3 a second for 2.5 seconds gives 7 notices.
        const long total = static_cast<long>(perSecond * seconds);
        std::vector<bool> states(targets.size(), false);
        const Clock::time_point start = Clock::now();
        long sent = 0;
        for (long i = 0; i < total && m_bBursting && !targets.empty(); ++i) {
            // Each send is timed from the start, not from the previous send, so slow sends don't
            // add up to a drift. At 4 a second, notice 3 is due after 750000 microseconds.
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(i * 1000000L / perSecond));
            const size_t which = static_cast<size_t>(i) % targets.size();
            // The first round turns the alarms on and the next turns them off: with five targets,
            // notice 0 sets the first one and notice 5 clears it.
            states[which] = !states[which];
            const Target& t = targets[which];
            t.device->NotifyAlarm(static_cast<uint32_t>(i), t.kind, t.index, states[which] ? 1 : 0);
            ++sent;
        }
        Answer("burst done " + std::to_string(sent));
    });
}

void CSimAlarmScript::StopBurst()
{
    std::lock_guard<std::mutex> guard(m_BurstLock);
    // Cleared before the join so that the loop ends early; a wait already begun still runs out, up
    // to a second at the lowest rate. A burst that finished by itself remains joinable and is
    // joined here too.
    m_bBursting = false;
    if (m_Burst.joinable())
        m_Burst.join();
}

} // namespace devsim
