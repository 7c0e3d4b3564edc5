// T_DEVICE_CHLS_INFO: the channels of the devices.
#pragma once

#include "CDeviceChlsColBinding.h"
#include "CDeviceChlsItem.h"
#include "CTableBase.h"

class CDeviceChlsTable : public CTableBase
{
public:
    explicit CDeviceChlsTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CDeviceChlsItem& filter, std::list<CDeviceChlsItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CDeviceChlsItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CDeviceChlsItem& filter, Each each)
    {
        return ReadRows<CDeviceChlsColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CDeviceChlsItem& filter);
    // Finds the row by NODE_ID; the row's mask is the key mask afterwards.
    bool ModifyRecord(CDeviceChlsItem& row);
    bool AddRecord(const CDeviceChlsItem& row);
    bool AddRecord(std::list<CDeviceChlsItem>& rows);
};
