// One row of T_DEVICE_SENSOR_INFO (an alarm input of a device) and its column mask. The bits
// follow the row's value order: SENSOR_NAME (column 5) has 0x08, ENABLE (column 4) 0x10.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

#include <QString>

template <class Item>
class CTableColumns;

class CDeviceSensorItem
{
public:
    enum : tuint32
    {
        MASK_NODE_ID = 0x01,
        MASK_SENSOR_NUMBER = 0x02,
        MASK_DEV_ID = 0x04,
        MASK_SENSOR_NAME = 0x08,
        MASK_ENABLE = 0x10,
        MASK_ALL = 0xFF,
        MASK_KEY = MASK_NODE_ID,
    };

    CDeviceSensorItem();

    CDeviceSensorItem& operator=(const CONFIGPACK_STRUCT::_ncfg_device_sensor_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_device_sensor_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CDeviceSensorItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwNodeID;
    tuint16 m_usSensorNumber;
    tuint32 m_dwDevID;
    QString m_strSensorName;
    tuint8 m_byEnable;
    tuint32 m_dwMask;
};
