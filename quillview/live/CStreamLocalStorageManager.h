// The book of the manual records the operator starts on live view cells: it hands out a handle
// per record, filed under its channel, and takes it back when the record ends. It opens no
// stream and writes nothing to disk.
//
// Used on the user-interface thread only; no lock.
#pragma once

#include "CSingleton.h"

#include <list>
#include <map>

class CStreamLocalStorageManager : public CSingleton<CStreamLocalStorageManager>
{
    friend class CSingleton<CStreamLocalStorageManager>;

public:
    static constexpr unsigned int FIRST_RECORD_HANDLE = 67;

    // A new handle (never 0, never reused), appended to the channel's list.
    unsigned int OpenManualRecord(unsigned int channel);
    // Removes the handle wherever it is; an unknown handle changes nothing.
    void CloseManualRecord(unsigned int handle);

    // The open handles of a channel, in opening order.
    std::list<unsigned int> GetManualRecords(unsigned int channel) const;

private:
    CStreamLocalStorageManager();

    unsigned int m_dwLastRecordHandle;
    std::map<unsigned int, std::list<unsigned int>> m_ManualRecordMap;
};
