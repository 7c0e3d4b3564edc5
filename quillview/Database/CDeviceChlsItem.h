// One row of T_DEVICE_CHLS_INFO (a channel of a device) and its column mask.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

#include <QString>

template <class Item>
class CTableColumns;

class CDeviceChlsItem
{
public:
    enum : tuint32
    {
        MASK_NODE_ID = 0x001,
        MASK_CHL_NUMBER = 0x002,
        MASK_NODE_PARENT_ID = 0x004,
        MASK_STREAM_COUNT = 0x008,
        MASK_CHANNEL_NAME = 0x010,
        MASK_MAIN_STREAM = 0x020,
        MASK_FIRST_SUB_STREAM = 0x040,
        MASK_REC_STREAM = 0x080,
        MASK_MOBILE_STREAM = 0x100,
        MASK_ALL = 0xFF, // all nine columns, although Mobile_Stream has its own bit
        MASK_KEY = MASK_NODE_ID,
    };

    CDeviceChlsItem();

    CDeviceChlsItem& operator=(const CONFIGPACK_STRUCT::_ncfg_device_ch_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_device_ch_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CDeviceChlsItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwNodeID;
    tuint16 m_usChlNumber;
    tuint32 m_dwParentID;
    tuint8 m_byStreamCount;
    QString m_strChannelName;
    tuint8 m_byMainStream;
    tuint8 m_byFirstSubStream;
    tuint8 m_byRecStream;
    tuint8 m_byMobileStream;
    tuint32 m_dwMask;
};
