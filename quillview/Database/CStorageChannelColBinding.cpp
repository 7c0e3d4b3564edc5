/*
 * Maps the three unsigned columns of a fetched T_STORAGE_CHANNEL row to the row buffer, then
 * copies them into a CStorageChannelItem.
 */
#include "CStorageChannelColBinding.h"

namespace {
typedef CStorageChannelColBinding::Row R;
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adUnsignedInt, R, channelID, 0),
    ADO_FIXED_LENGTH_ENTRY(2, adUnsignedInt, R, storageID, 0),
    ADO_FIXED_LENGTH_ENTRY(3, adUnsignedInt, R, partitionID, 0),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CStorageChannelColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CStorageChannelColBinding::operator CStorageChannelItem() const
{
    // The constructor sets the mask to MASK_ALL and it stays so: a row read back and used as a
    // filter is not narrowed to its channel.
    CStorageChannelItem item;
    item.m_dwChannelID = m_Row.channelID;
    item.m_dwStorageID = m_Row.storageID;
    item.m_dwPartitionID = m_Row.partitionID;
    return item;
}
