/*
 * Keeps two maps in step: from a running task to its stream and openers, and from each opener back
 * to its running task. Started enters a stream with its first opener, Join adds more, and Leave
 * takes them out until the last one ends the entry. The first opener's GUID stays the key of the
 * stream even after that opener has left.
 */
#include "CSimLiveShares.h"

namespace devsim {

std::string CSimLiveShares::Running(const CSimSession* session, uint32_t channel,
                                    uint8_t type) const
{
    for (const auto& entry : m_Shares)
        if (entry.second.session == session && entry.second.channel == channel &&
            entry.second.type == type)
            return entry.first;
    return std::string();
}

void CSimLiveShares::Started(const CSimSession* session, uint32_t channel, uint8_t type,
                             const std::string& task)
{
    // An older share under the same GUID goes first, or its other openers would stay in
    // m_RunningOf and point at the new stream.
    Forget(task);
    m_Shares[task] = Share{session, channel, type, {task}};
    m_RunningOf[task] = task;
}

void CSimLiveShares::Join(const std::string& running, const std::string& opener)
{
    auto it = m_Shares.find(running);
    if (it == m_Shares.end())
        return;
    it->second.openers.insert(opener);
    m_RunningOf[opener] = running;
}

bool CSimLiveShares::Leave(const std::string& opener, std::string& stop)
{
    stop.clear();
    auto of = m_RunningOf.find(opener);
    if (of == m_RunningOf.end())
        return false;
    // A copy, because erasing the entry on the next line destroys the string it holds.
    const std::string running = of->second;
    m_RunningOf.erase(of);
    auto it = m_Shares.find(running);
    if (it == m_Shares.end())
        return false;
    it->second.openers.erase(opener);
    // If A starts a stream and B joins, A's leaving returns true with stop empty; B's leaving then
    // sets stop to A.
    if (it->second.openers.empty()) {
        stop = running;
        m_Shares.erase(it);
    }
    return true;
}

std::vector<std::string> CSimLiveShares::Openers(const std::string& running) const
{
    auto it = m_Shares.find(running);
    if (it == m_Shares.end())
        return {running};
    return std::vector<std::string>(it->second.openers.begin(), it->second.openers.end());
}

std::string CSimLiveShares::RunningOf(const std::string& opener) const
{
    auto it = m_RunningOf.find(opener);
    return it == m_RunningOf.end() ? opener : it->second;
}

void CSimLiveShares::Forget(const std::string& running)
{
    auto it = m_Shares.find(running);
    if (it == m_Shares.end())
        return;
    for (const std::string& opener : it->second.openers)
        m_RunningOf.erase(opener);
    m_Shares.erase(it);
}

void CSimLiveShares::ForgetSession(const CSimSession* session)
{
    // The keys are gathered first because Forget erases from m_Shares, which would invalidate the
    // loop's iterator.
    std::vector<std::string> ended;
    for (const auto& entry : m_Shares)
        if (entry.second.session == session)
            ended.push_back(entry.first);
    for (const std::string& running : ended)
        Forget(running);
}

} // namespace devsim
