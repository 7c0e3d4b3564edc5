#include "CThreadTimes.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

CThreadTimes::Map CThreadTimes::Read()
{
    Map threads;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return threads;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        // The name stands in parentheses and may hold spaces: the fields after it follow the
        // last ')'. utime and stime are the 14th and 15th fields, the 12th and 13th after it.
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string field;
        unsigned long long user = 0, system = 0;
        for (int i = 1; i <= 13 && rest >> field; ++i) {
            if (i == 12)
                user = std::stoull(field);
            else if (i == 13)
                system = std::stoull(field);
        }
        if (!rest)
            continue;
        Thread& thread = threads[static_cast<pid_t>(std::stol(entry->d_name))];
        thread.name = line.substr(open + 1, close - open - 1);
        thread.seconds = static_cast<double>(user + system) / tick;
    }
    closedir(dir);
    return threads;
}
