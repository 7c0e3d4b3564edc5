// T_DEVICE_NODE: the devices.
#pragma once

#include "CDeviceNodeItem.h"
#include "CTableBase.h"

class CDeviceNodeTable : public CTableBase
{
public:
    explicit CDeviceNodeTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CDeviceNodeItem& filter, std::list<CDeviceNodeItem>& rows);
    bool DeleteRecord(const CDeviceNodeItem& filter);
    // Writes the columns of the row's mask into the row found by DEVICE_ID; the row's mask is
    // the key mask afterwards.
    bool ModifyRecord(CDeviceNodeItem& row);
    bool AddRecord(const CDeviceNodeItem& row);
    bool AddRecord(std::list<CDeviceNodeItem>& rows);
};
