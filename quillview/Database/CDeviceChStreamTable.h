// T_CHL_STREAM_INFO: the stream description of each channel.
#pragma once

#include "CDeviceChStreamColBinding.h"
#include "CDeviceChStreamItem.h"
#include "CTableBase.h"

class CDeviceChStreamTable : public CTableBase
{
public:
    explicit CDeviceChStreamTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CDeviceChStreamItem& filter, std::list<CDeviceChStreamItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CDeviceChStreamItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CDeviceChStreamItem& filter, Each each)
    {
        return ReadRows<CDeviceChStreamColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CDeviceChStreamItem& filter);
    // Finds the row by CHANNEL_ID; the row's mask is the key mask afterwards. A failed
    // statement also goes to the debug output.
    bool ModifyRecord(CDeviceChStreamItem& row);
    bool AddRecord(const CDeviceChStreamItem& row);
    bool AddRecord(std::list<CDeviceChStreamItem>& rows);
};
