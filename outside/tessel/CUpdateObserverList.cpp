/*
 * Keeps an ordered list of raw observer pointers, free of duplicates, which it neither owns nor
 * deletes; one lock covers both the vector and the callbacks.
 */
#include "CUpdateObserverList.h"

#include <algorithm>

void CUpdateObserverList::Add(CUpdateCfgPack_No_Operator* observer)
{
    if (observer == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    // Erasing first keeps one entry per pointer: adding A to [A, B] gives [B, A].
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer),
                      m_Observers.end());
    m_Observers.push_back(observer);
    observer->OnAddObserver(m_pStore);
}

void CUpdateObserverList::Remove(CUpdateCfgPack_No_Operator* observer)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer),
                      m_Observers.end());
}

void CUpdateObserverList::Clear()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_Observers.clear();
}

void CUpdateObserverList::Notify()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    // A copy: an observer may remove itself (or another) from inside its call.
    const std::vector<CUpdateCfgPack_No_Operator*> observers = m_Observers;
    for (CUpdateCfgPack_No_Operator* observer : observers) {
        // An observer removed during this round is skipped, since its pointer may already dangle;
        // one added meanwhile waits for the next Notify.
        if (std::find(m_Observers.begin(), m_Observers.end(), observer) != m_Observers.end())
            observer->UpdateCompleted(m_pStore);
    }
}
