/*
 * Converts a time section between its configuration record, its item form and the SQL that selects
 * or updates its row. Columns() holds the single column list, and m_ullMask picks which of those
 * columns take part in a condition or an assignment. Conversions to and from the record leave the
 * mask out.
 */
#include "CSchTimeSecItem.h"

#include "CTableColumns.h"

#include <cstring>

CSchTimeSecItem::CSchTimeSecItem()
    : m_dwItemID(0), m_dwItemType(0), m_dwWeekDay(0), m_dwStartTime(0), m_dwEndTime(0),
      m_dwReserveField(0), m_ullMask(MASK_ALL)
{
}

CSchTimeSecItem& CSchTimeSecItem::operator=(const CONFIGPACK_STRUCT::_schedule_time_section& record)
{
    m_dwItemID = static_cast<tuint32>(record.itemID);
    m_dwItemType = static_cast<tuint32>(record.itemType);
    m_dwWeekDay = static_cast<tuint32>(record.weekDay);
    m_dwStartTime = static_cast<tuint32>(record.startTime);
    m_dwEndTime = static_cast<tuint32>(record.endTime);
    m_dwReserveField = static_cast<tuint32>(record.reserveField);
    return *this;
}

CSchTimeSecItem::operator CONFIGPACK_STRUCT::_schedule_time_section() const
{
    CONFIGPACK_STRUCT::_schedule_time_section record;
    // Clears padding and anything not assigned below, so no stray stack bytes travel with the
    // record.
    std::memset(&record, 0, sizeof(record));
    record.itemID = m_dwItemID;
    record.itemType = m_dwItemType;
    record.weekDay = m_dwWeekDay;
    record.startTime = m_dwStartTime;
    record.endTime = m_dwEndTime;
    record.reserveField = m_dwReserveField;
    return record;
}

const CTableColumns<CSchTimeSecItem>& CSchTimeSecItem::Columns()
{
    using I = CSchTimeSecItem;
    // The number is the column's position in the table, while the list order is the insert order.
    // RESERVE_FIELD shows the difference: third in the list with bit 0x4, yet position 6.
    static const CTableColumns<I> columns(
        "T_SCHEDULE_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwItemID>("ITEM_ID", 1, MASK_ITEM_ID),
         NumberColumn<&I::m_dwItemType>("ITEM_TYPE", 2, MASK_ITEM_TYPE),
         NumberColumn<&I::m_dwReserveField>("RESERVE_FIELD", 6, MASK_RESERVE_FIELD),
         NumberColumn<&I::m_dwWeekDay>("WEEK_DAY", 3, MASK_WEEK_DAY),
         NumberColumn<&I::m_dwStartTime>("START_TIME", 4, MASK_START_TIME),
         NumberColumn<&I::m_dwEndTime>("END_TIME", 5, MASK_END_TIME)});
    return columns;
}

CSqlText CSchTimeSecItem::GetMaskConditonString() const
{
    // Mask 0x9, for example, stands for ITEM_ID (0x1) and WEEK_DAY (0x8).
    return Columns().Where(*this, m_ullMask);
}

CSqlText CSchTimeSecItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_ullMask);
}
