// One row of T_DEVICE_NODE (a device) and its column mask.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

#include <QString>

template <class Item>
class CTableColumns;

class CDeviceNodeItem
{
public:
    enum : tuint32
    {
        MASK_DEVICE_ID = 0x001,
        MASK_DEVICE_IP = 0x002,
        MASK_DEVICE_PORT = 0x004,
        MASK_DEVICE_NAME = 0x008,
        MASK_DEVICE_CHANNELS = 0x010,
        MASK_USER_NAME = 0x020,
        MASK_USER_PWD = 0x040,
        MASK_DEVICE_NODE_TYPE = 0x080,
        MASK_ALARM_IN_NUM = 0x100,
        MASK_ALARM_OUT_NUM = 0x200,
        MASK_ALL = 0xFFFF,
        MASK_KEY = MASK_DEVICE_ID,
    };

    CDeviceNodeItem();

    CDeviceNodeItem& operator=(const CONFIGPACK_STRUCT::_ncfg_device_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_device_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CDeviceNodeItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwDeviceID;
    QString m_strDeviceIP;
    tuint16 m_usDevicePort; // 0 for a device that registers itself
    QString m_strDeviceName;
    tuint16 m_usChannels;
    QString m_strUserName;
    QString m_strUserPwd; // the device login password; kept recoverable for the login
    tuint16 m_usNodeType;
    tuint16 m_usAlarmInNum;
    tuint16 m_usAlarmOutNum;
    tuint32 m_dwMask;
};
