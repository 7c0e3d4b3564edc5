// One row of T_PARTITION_GROUP_INFO (a partition, by GUID, in a group of a storage server)
// and its column mask. The GUID is stored in its braced text form.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

template <class Item>
class CTableColumns;

class CPartitionGroupItem
{
public:
    enum : tuint32
    {
        MASK_STROAGE_ID = 1,
        MASK_GROUP_ID = 2,
        MASK_PARTITION_GUID = 4,
        MASK_DEFAULT_GROUP = 8,
        MASK_ALL = 255,
    };

    CPartitionGroupItem();

    CPartitionGroupItem& operator=(const CONFIGPACK_STRUCT::_partition_group& record);
    operator CONFIGPACK_STRUCT::_partition_group() const;

    QString GetGUIDText() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CPartitionGroupItem>& Columns();

    CSqlText GetMaskConditonString() const;
    // The storage and group ids are never assigned: a row keeps them for good.
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwStorageID;
    tuint32 m_dwGroupID;
    GUID m_guidPartition;
    tuint8 m_byGroupKind; // CONFIGPACK_STRUCT::PARTITION_GROUP_TYPE
    tuint32 m_dwMask;
};
