/*
 * Numbers manual records from one counter shared by all channels and keeps the open ones in a list
 * per channel. A channel has a map entry only while it has open records.
 */
#include "CStreamLocalStorageManager.h"

#include <algorithm>

// One below the first handle, because OpenManualRecord increments before use: 66 becomes 67.
CStreamLocalStorageManager::CStreamLocalStorageManager()
    : m_dwLastRecordHandle(FIRST_RECORD_HANDLE - 1)
{}

unsigned int CStreamLocalStorageManager::OpenManualRecord(unsigned int channel)
{
    ++m_dwLastRecordHandle;
    m_ManualRecordMap[channel].push_back(m_dwLastRecordHandle);
    return m_dwLastRecordHandle;
}

void CStreamLocalStorageManager::CloseManualRecord(unsigned int handle)
{
    for (auto it = m_ManualRecordMap.begin(); it != m_ManualRecordMap.end(); ++it) {
        auto found = std::find(it->second.begin(), it->second.end(), handle);
        if (found == it->second.end())
            continue;
        it->second.erase(found);
        // Erasing the entry invalidates the iterator, so the loop must end here; handles are
        // unique, so no other list needs searching.
        if (it->second.empty())
            m_ManualRecordMap.erase(it);
        return;
    }
}

std::list<unsigned int> CStreamLocalStorageManager::GetManualRecords(unsigned int channel) const
{
    auto it = m_ManualRecordMap.find(channel);
    return it == m_ManualRecordMap.end() ? std::list<unsigned int>() : it->second;
}
