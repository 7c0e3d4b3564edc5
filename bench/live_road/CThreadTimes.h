// Processor time of each thread of this process, read from /proc: the stages of the live road
// (the clock thread that draws, the renderer's threads, the decoders) run on threads of their
// own, so their cost per picture is the difference of two readings.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>

class CThreadTimes
{
public:
    struct Thread {
        std::string name;
        double seconds = 0.0; // user and system time
    };
    typedef std::map<pid_t, Thread> Map;

    // Every thread of the process now; threads that end while it is read are left out.
    static Map Read();
    // Time spent between two readings by the threads that pass the filter (threads started
    // after the first reading count from zero).
    template <typename Filter>
    static double Spent(const Map& before, const Map& after, Filter pass)
    {
        double sum = 0.0;
        for (const auto& entry : after) {
            if (!pass(entry.first, entry.second.name))
                continue;
            auto it = before.find(entry.first);
            sum += entry.second.seconds - (it == before.end() ? 0.0 : it->second.seconds);
        }
        return sum;
    }
};
