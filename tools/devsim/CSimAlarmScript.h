// Alarm commands for the devsim program, read line by line from a file descriptor (standard
// input) on a thread of its own, with one answer line each on the output:
//
//   alarm <device|all> <kind> <index> <on|off>   one alarm state (notice 0xA01)
//   burst <n> <seconds> [device|all]             n alarm states a second for that long
//   stop                                         ends a running burst
//   help
//   quit                                         ends the program
//
// Devices are numbered from 1 as the program lists them; kind is motion, sensor, vloss (or 1,
// 2, 3); index is the channel or sensor index as the device sends it (0 for the first). A burst
// runs on a thread of its own and walks the alarms of its devices in turn (motion and video loss
// of every channel, every sensor), each alternating on and off, evenly spread over each second;
// it answers "burst done <sent>" when it ends. A state goes to every logged-in connection of the
// device; "ok <connections>" tells to how many.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devsim {

class CSimDevice;

class CSimAlarmScript
{
public:
    // The devices are not owned and must outlive the script. quit is called for "quit".
    CSimAlarmScript(const std::vector<CSimDevice*>& devices, std::FILE* answers,
                    std::function<void()> quit);
    ~CSimAlarmScript();
    CSimAlarmScript(const CSimAlarmScript&) = delete;
    CSimAlarmScript& operator=(const CSimAlarmScript&) = delete;

    // Reads commands from fd until its end or Stop.
    void Start(int fd);
    // Ends the reader and a running burst, and waits for their threads.
    void Stop();

    // One command line; the answer goes to the output. Any thread.
    void Execute(const std::string& line);

private:
    struct Target
    {
        CSimDevice* device;
        uint8_t kind;
        uint8_t index;
    };

    void ReadLoop(int fd);
    void Answer(const std::string& line);
    bool Devices(const std::string& word, std::vector<CSimDevice*>& out) const;
    void StartBurst(int perSecond, double seconds, const std::vector<CSimDevice*>& devices);
    void StopBurst();

    std::vector<CSimDevice*> m_Devices;
    std::FILE* m_pAnswers;
    std::function<void()> m_Quit;
    std::mutex m_AnswerLock;
    std::atomic<bool> m_bReading{false};
    std::thread m_Reader;
    std::mutex m_BurstLock; // guards the burst thread's start and end
    std::atomic<bool> m_bBursting{false};
    std::thread m_Burst;
};

} // namespace devsim
