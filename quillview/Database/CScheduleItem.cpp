/*
 * Holds one pairing of a node with a schedule and converts it to and from the configuration record
 * and SQL text.
 */
#include "CScheduleItem.h"

#include "CTableColumns.h"

#include <cstring>

CScheduleItem::CScheduleItem() : m_dwNodeID(0), m_dwScheduleID(0), m_ullMask(MASK_ALL) {}

CScheduleItem& CScheduleItem::operator=(const CONFIGPACK_STRUCT::_node_schedule_info& record)
{
    // m_ullMask keeps its value, so an item narrowed earlier stays narrowed after taking a record.
    m_dwNodeID = record.nodeID;
    m_dwScheduleID = record.scheduleID;
    return *this;
}

CScheduleItem::operator CONFIGPACK_STRUCT::_node_schedule_info() const
{
    CONFIGPACK_STRUCT::_node_schedule_info record;
    std::memset(&record, 0, sizeof(record));
    record.nodeID = m_dwNodeID;
    record.scheduleID = m_dwScheduleID;
    return record;
}

const CTableColumns<CScheduleItem>& CScheduleItem::Columns()
{
    using I = CScheduleItem;
    // This table name is the default; CScheduleTable passes the chosen table's name beside these
    // columns. The two column bits are not adjacent, so a mask for both is 0x101.
    static const CTableColumns<I> columns(
        "T_RECORD_SCHEDULE_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwNodeID>("NODE_ID", 1, MASK_NODE_ID),
         NumberColumn<&I::m_dwScheduleID>("SCHEDULE_ID", 2, MASK_SCHEDULE_ID)});
    return columns;
}

CSqlText CScheduleItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_ullMask);
}

CSqlText CScheduleItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_ullMask);
}
