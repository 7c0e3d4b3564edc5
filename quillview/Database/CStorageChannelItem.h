// One row of T_STORAGE_CHANNEL (which channel a storage server records into which partition)
// and its column mask. Rows are added and removed, never changed: the SET text is empty.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

template <class Item>
class CTableColumns;

class CStorageChannelItem
{
public:
    enum : tuint32
    {
        MASK_CHANNEL_ID = 1,
        MASK_STORAGE_ID = 2,
        MASK_PARTITION_ID = 4,
        MASK_ALL = 255,
    };

    CStorageChannelItem();

    CStorageChannelItem& operator=(const CONFIGPACK_STRUCT::_ncfg_channel_storage_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_channel_storage_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CStorageChannelItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const { return CSqlText(); }

    tuint32 m_dwChannelID;
    tuint32 m_dwStorageID;
    tuint32 m_dwPartitionID;
    tuint32 m_dwMask;
};
