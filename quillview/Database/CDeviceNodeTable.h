// T_DEVICE_NODE: the devices.
#pragma once

#include "CDeviceNodeColBinding.h"
#include "CDeviceNodeItem.h"
#include "CTableBase.h"

class CDeviceNodeTable : public CTableBase
{
public:
    explicit CDeviceNodeTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CDeviceNodeItem& filter, std::list<CDeviceNodeItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CDeviceNodeItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CDeviceNodeItem& filter, Each each)
    {
        return ReadRows<CDeviceNodeColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CDeviceNodeItem& filter);
    // Writes the columns of the row's mask into the row found by DEVICE_ID; the row's mask is
    // the key mask afterwards.
    bool ModifyRecord(CDeviceNodeItem& row);
    bool AddRecord(const CDeviceNodeItem& row);
    bool AddRecord(std::list<CDeviceNodeItem>& rows);
};
