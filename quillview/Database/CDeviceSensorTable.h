// T_DEVICE_SENSOR_INFO: the alarm inputs of the devices.
#pragma once

#include "CDeviceSensorItem.h"
#include "CTableBase.h"

class CDeviceSensorTable : public CTableBase
{
public:
    explicit CDeviceSensorTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CDeviceSensorItem& filter, std::list<CDeviceSensorItem>& rows);
    bool DeleteRecord(const CDeviceSensorItem& filter);
    // Finds the row by NODE_ID; the row's mask is the key mask afterwards.
    bool ModifyRecord(CDeviceSensorItem& row);
    bool AddRecord(const CDeviceSensorItem& row);
    bool AddRecord(std::list<CDeviceSensorItem>& rows);
};
