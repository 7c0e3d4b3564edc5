/*
 * Converts a channel's storage assignment between its configuration record, its item form and the
 * SQL condition that finds it. m_dwMask belongs to the item alone: neither conversion reads or
 * changes it.
 */
#include "CStorageChannelItem.h"

#include "CTableColumns.h"

#include <cstring>

CStorageChannelItem::CStorageChannelItem()
    : m_dwChannelID(0), m_dwStorageID(0), m_dwPartitionID(0), m_dwMask(MASK_ALL)
{
}

CStorageChannelItem&
CStorageChannelItem::operator=(const CONFIGPACK_STRUCT::_ncfg_channel_storage_info& record)
{
    m_dwChannelID = static_cast<tuint32>(record.channelID);
    m_dwStorageID = static_cast<tuint32>(record.storageID);
    m_dwPartitionID = static_cast<tuint32>(record.partitionID);
    return *this;
}

CStorageChannelItem::operator CONFIGPACK_STRUCT::_ncfg_channel_storage_info() const
{
    CONFIGPACK_STRUCT::_ncfg_channel_storage_info record;
    // Zeroes the bytes that the three assignments do not reach, padding included.
    std::memset(&record, 0, sizeof(record));
    record.channelID = m_dwChannelID;
    record.storageID = m_dwStorageID;
    record.partitionID = m_dwPartitionID;
    return record;
}

const CTableColumns<CStorageChannelItem>& CStorageChannelItem::Columns()
{
    using I = CStorageChannelItem;
    // Built once, on the first call, and shared by all items afterwards, so it holds columns and
    // bits but no row values.
    static const CTableColumns<I> columns(
        "T_STORAGE_CHANNEL", MASK_ALL,
        {NumberColumn<&I::m_dwChannelID>("CHANNEL_ID", 1, MASK_CHANNEL_ID),
         NumberColumn<&I::m_dwStorageID>("STORAGE_ID", 2, MASK_STORAGE_ID),
         NumberColumn<&I::m_dwPartitionID>("PARTITION_ID", 3, MASK_PARTITION_ID)});
    return columns;
}

CSqlText CStorageChannelItem::GetMaskConditonString() const
{
    // A mask of 3 stands for the channel (1) and storage (2) columns, leaving the partition out.
    return Columns().Where(*this, m_dwMask);
}
