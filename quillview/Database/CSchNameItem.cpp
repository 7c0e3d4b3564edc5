/*
 * Converts a schedule's id and name between configuration record, members and SQL text. Columns()
 * ties both members to their columns and mask bits, and the condition and update texts are built
 * from it under m_ullMask. Assigning a record leaves that mask as it was.
 */
#include "CSchNameItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

#include <cstring>

CSchNameItem::CSchNameItem() : m_dwItemID(0), m_ullMask(MASK_ALL) {}

CSchNameItem& CSchNameItem::operator=(const CONFIGPACK_STRUCT::_schedule_name& record)
{
    m_dwItemID = static_cast<tuint32>(record.itemID);
    m_strSchName = CFieldText::Read(record.name);
    return *this;
}

CSchNameItem::operator CONFIGPACK_STRUCT::_schedule_name() const
{
    CONFIGPACK_STRUCT::_schedule_name record;
    std::memset(&record, 0, sizeof(record));
    record.itemID = m_dwItemID;
    CFieldText::Write(record.name, m_strSchName);
    return record;
}

const CTableColumns<CSchNameItem>& CSchNameItem::Columns()
{
    using I = CSchNameItem;
    // Neither column passes the false that keeps the ids of CPartitionGroupItem out of updates.
    static const CTableColumns<I> columns(
        "T_SCHEDULE_NAME", MASK_ALL,
        {NumberColumn<&I::m_dwItemID>("ITEM_ID", 1, MASK_ITEM_ID),
         TextColumn<&I::m_strSchName, 252>("SCH_NAME", 2, MASK_SCH_NAME)},
        "修改记录内容不能为空!", "Database/ScheduleTimeSecTable");
    return columns;
}

CSqlText CSchNameItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_ullMask);
}

CSqlText CSchNameItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_ullMask);
}
