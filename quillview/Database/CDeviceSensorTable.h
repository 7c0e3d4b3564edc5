// T_DEVICE_SENSOR_INFO: the alarm inputs of the devices.
#pragma once

#include "CDeviceSensorColBinding.h"
#include "CDeviceSensorItem.h"
#include "CTableBase.h"

class CDeviceSensorTable : public CTableBase
{
public:
    explicit CDeviceSensorTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CDeviceSensorItem& filter, std::list<CDeviceSensorItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CDeviceSensorItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CDeviceSensorItem& filter, Each each)
    {
        return ReadRows<CDeviceSensorColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CDeviceSensorItem& filter);
    // Finds the row by NODE_ID; the row's mask is the key mask afterwards.
    bool ModifyRecord(CDeviceSensorItem& row);
    bool AddRecord(const CDeviceSensorItem& row);
    bool AddRecord(std::list<CDeviceSensorItem>& rows);
};
