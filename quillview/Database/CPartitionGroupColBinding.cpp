/*
 * Maps the four columns of a T_PARTITION_GROUP_INFO row to a raw buffer by position, then turns
 * that buffer into a CPartitionGroupItem.
 */
#include "CPartitionGroupColBinding.h"

#include "ZORM_MyGUID.h"

namespace {
typedef CPartitionGroupColBinding::Row R;
// Positions 1 to 4 must match those in CPartitionGroupItem::Columns().
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, storageID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adInteger, R, groupID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(3, adVarChar, R, partitionGUID, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adUnsignedTinyInt, R, defaultGroup, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CPartitionGroupColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CPartitionGroupColBinding::operator CPartitionGroupItem() const
{
    CPartitionGroupItem item;
    item.m_dwStorageID = m_Row.storageID;
    item.m_dwGroupID = m_Row.groupID;
    // A text that does not parse becomes GUID_NULL, as in the item's own ReadGuid.
    if (!ZORM_MyGUID::GUIDFromString(m_Row.partitionGUID, &item.m_guidPartition))
        item.m_guidPartition = GUID_NULL;
    item.m_byGroupKind = m_Row.defaultGroup;
    return item;
}
