#include "CPartitionGroupItem.h"

#include "ZORM_MyGUID.h"

#include <cstring>

CPartitionGroupItem::CPartitionGroupItem()
    : m_dwStorageID(0), m_dwGroupID(0), m_guidPartition(GUID_NULL), m_byGroupKind(0),
      m_dwMask(MASK_ALL)
{
}

CPartitionGroupItem&
CPartitionGroupItem::operator=(const CONFIGPACK_STRUCT::_partition_group& record)
{
    m_dwStorageID = static_cast<tuint32>(record.storageID);
    m_dwGroupID = static_cast<tuint32>(record.partitionGroupID);
    m_guidPartition = record.partitionGUID;
    m_byGroupKind = record.groupType;
    return *this;
}

CPartitionGroupItem::operator CONFIGPACK_STRUCT::_partition_group() const
{
    CONFIGPACK_STRUCT::_partition_group record;
    std::memset(&record, 0, sizeof(record));
    record.storageID = m_dwStorageID;
    record.partitionGroupID = m_dwGroupID;
    record.partitionGUID = m_guidPartition;
    record.groupType = m_byGroupKind;
    return record;
}

QString CPartitionGroupItem::GetGUIDText() const
{
    char text[64] = {0};
    ZORM_MyGUID::StringFromGUID(m_guidPartition, text, sizeof(text));
    return QString::fromLatin1(text);
}

CSqlText CPartitionGroupItem::GetMaskConditonString() const
{
    const QVariant storage = CSqlText::Number(m_dwStorageID), group = CSqlText::Number(m_dwGroupID),
                   guid = CSqlText::Text(GetGUIDText()), kind = CSqlText::Number(m_byGroupKind);
    return CSqlText::BuildWhere(
        m_dwMask & 0xFF, MASK_ALL,
        " STROAGE_ID=? AND GROUP_ID=?  AND PARTITION_GUID=? AND \t\t\t\t\t\t\tDEFAULT_GROUP=?",
        {storage, group, guid, kind},
        {{MASK_STROAGE_ID, " AND STROAGE_ID= ?  ", storage},
         {MASK_GROUP_ID, " AND GROUP_ID= ? ", group},
         {MASK_PARTITION_GUID, " AND PARTITION_GUID= ?  ", guid},
         {MASK_DEFAULT_GROUP, " AND DEFAULT_GROUP= ?  ", kind}});
}

CSqlText CPartitionGroupItem::GetMaskUpdateString() const
{
    const QVariant guid = CSqlText::Text(GetGUIDText()), kind = CSqlText::Number(m_byGroupKind);
    return CSqlText::BuildSet(m_dwMask, MASK_ALL, " SET ", " PARTITION_GUID=?, DEFAULT_GROUP=? ",
                              {guid, kind},
                              {{MASK_PARTITION_GUID, "PARTITION_GUID=?,", guid},
                               {MASK_DEFAULT_GROUP, "DEFAULT_GROUP=?,", kind}},
                              "修改记录内容不能为空!", "Database/TableItem");
}
