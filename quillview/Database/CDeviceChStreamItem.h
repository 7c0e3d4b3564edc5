// One row of T_CHL_STREAM_INFO (the stream description a device reported for a channel) and
// its column mask.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

#include <QString>

template <class Item>
class CTableColumns;

class CDeviceChStreamItem
{
public:
    enum : tuint32
    {
        MASK_CHANNEL_ID = 0x1,
        MASK_STREAMINFO = 0x2,
        MASK_ALL = 0xFF,
        MASK_KEY = MASK_CHANNEL_ID,
    };

    CDeviceChStreamItem();

    CDeviceChStreamItem& operator=(const CONFIGPACK_STRUCT::_ncfg_ch_stream_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_ch_stream_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CDeviceChStreamItem>& Columns();

    CSqlText GetMaskConditonString() const;
    // Here the key column has a SET term too.
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwChannelID;
    QString m_strStreamInfo;
    tuint32 m_dwMask;
};
