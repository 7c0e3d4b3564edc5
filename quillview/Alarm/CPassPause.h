// The pause a worker thread takes after each pass (the alarm timer, the linkage notifier): the
// system's sleep, or a function a test puts in its place to count passes without timing.
#pragma once

#include <functional>
#include <mutex>

class CPassPause
{
public:
    typedef std::function<void(unsigned long ms)> Function;

    // Null restores the system's sleep. Any thread.
    void Set(const Function& pause);
    // Pauses the calling thread for ms milliseconds (or calls the test's function).
    void Pause(unsigned long ms);

private:
    std::mutex m_Lock;
    Function m_Pause;
};
