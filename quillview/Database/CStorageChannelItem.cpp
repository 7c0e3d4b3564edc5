#include "CStorageChannelItem.h"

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
    std::memset(&record, 0, sizeof(record));
    record.channelID = m_dwChannelID;
    record.storageID = m_dwStorageID;
    record.partitionID = m_dwPartitionID;
    return record;
}

CSqlText CStorageChannelItem::GetMaskConditonString() const
{
    const QVariant channel = CSqlText::Number(m_dwChannelID),
                   storage = CSqlText::Number(m_dwStorageID),
                   partition = CSqlText::Number(m_dwPartitionID);
    return CSqlText::BuildWhere(m_dwMask, MASK_ALL,
                                " CHANNEL_ID=? AND STORAGE_ID=?  AND PARTITION_ID=? ",
                                {channel, storage, partition},
                                {{MASK_CHANNEL_ID, " AND CHANNEL_ID=?  ", channel},
                                 {MASK_STORAGE_ID, " AND STORAGE_ID= ?  ", storage},
                                 {MASK_PARTITION_ID, " AND PARTITION_ID= ?  ", partition}});
}
