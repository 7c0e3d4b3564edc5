// T_DEVICE_CHLS_INFO: the channels of the devices.
#pragma once

#include "CDeviceChlsItem.h"
#include "CTableBase.h"

class CDeviceChlsTable : public CTableBase
{
public:
    explicit CDeviceChlsTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CDeviceChlsItem& filter, std::list<CDeviceChlsItem>& rows);
    bool DeleteRecord(const CDeviceChlsItem& filter);
    // Finds the row by NODE_ID; the row's mask is the key mask afterwards.
    bool ModifyRecord(CDeviceChlsItem& row);
    bool AddRecord(const CDeviceChlsItem& row);
    bool AddRecord(std::list<CDeviceChlsItem>& rows);
};
