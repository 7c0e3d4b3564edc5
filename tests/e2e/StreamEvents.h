// The live stream tasks' events as a test watches them: (code, channel) in arrival order, from
// the user-interface thread and the device SDK's threads.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace e2e {

class StreamEvents : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Events.emplace_back(event.dwEvent, static_cast<unsigned int>(event.ullParam3));
    }
    // The events of that code for the channel.
    size_t Count(unsigned int code, unsigned int channel)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        size_t n = 0;
        for (const auto& e : m_Events)
            n += e.first == code && e.second == channel;
        return n;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Events.clear();
    }

private:
    std::mutex m_Lock;
    std::vector<std::pair<unsigned int, unsigned int>> m_Events;
};

} // namespace e2e
