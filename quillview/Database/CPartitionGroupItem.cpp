/*
 * Carries a partition group row between its configuration record, its members and the SQL text.
 * Columns() ties the members to column names, positions and mask bits, and both the condition and
 * the update text are built from it under m_dwMask. The GUID has its own read and write functions
 * because it is binary in memory and text in the table.
 */
#include "CPartitionGroupItem.h"

#include "CTableColumns.h"
#include "ZORM_MyGUID.h"

#include <cstring>

CPartitionGroupItem::CPartitionGroupItem()
    : m_dwStorageID(0), m_dwGroupID(0), m_guidPartition(GUID_NULL), m_byGroupKind(0),
      m_dwMask(MASK_ALL)
{
}

// m_dwMask is left alone, so a mask set before the assignment still holds after it.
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
    // The braced form takes 38 characters and a terminator, so 64 bytes are enough.
    char text[64] = {0};
    ZORM_MyGUID::StringFromGUID(m_guidPartition, text, sizeof(text));
    return QString::fromLatin1(text);
}

namespace {

// The GUID in its braced text form; a text that is no GUID reads as the null GUID.
void ReadGuid(CPartitionGroupItem& item, const Kompex::SQLiteStatement& row, int column)
{
    const QByteArray text = ColumnDetail::ReadText<64>(row, column).toUtf8();
    if (!ZORM_MyGUID::GUIDFromString(text.constData(), &item.m_guidPartition))
        item.m_guidPartition = GUID_NULL;
}

QVariant GuidValue(const CPartitionGroupItem& item) { return CSqlText::Text(item.GetGUIDText()); }

} // namespace

const CTableColumns<CPartitionGroupItem>& CPartitionGroupItem::Columns()
{
    using I = CPartitionGroupItem;
    // The false on the two ids keeps them out of an update even when their mask bits are on, as
    // they are in MASK_ALL.
    static const CTableColumns<I> columns(
        "T_PARTITION_GROUP_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwStorageID>("STROAGE_ID", 1, MASK_STROAGE_ID, false),
         NumberColumn<&I::m_dwGroupID>("GROUP_ID", 2, MASK_GROUP_ID, false),
         CColumn<I>{"PARTITION_GUID", 3, MASK_PARTITION_GUID, true, &ReadGuid, &GuidValue},
         NumberColumn<&I::m_byGroupKind>("DEFAULT_GROUP", 4, MASK_DEFAULT_GROUP)});
    return columns;
}

CSqlText CPartitionGroupItem::GetMaskConditonString() const
{
    // Only the low eight bits count: a mask of 0x104 becomes 4, which is PARTITION_GUID alone.
    return Columns().Where(*this, m_dwMask & 0xFF);
}

CSqlText CPartitionGroupItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
