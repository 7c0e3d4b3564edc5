#include "CScheduleItem.h"

#include <cstring>

CScheduleItem::CScheduleItem() : m_dwNodeID(0), m_dwScheduleID(0), m_ullMask(MASK_ALL) {}

CScheduleItem& CScheduleItem::operator=(const CONFIGPACK_STRUCT::_node_schedule_info& record)
{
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

CSqlText CScheduleItem::GetMaskConditonString() const
{
    const QVariant node = CSqlText::Number(m_dwNodeID), schedule = CSqlText::Number(m_dwScheduleID);
    return CSqlText::BuildWhere(m_ullMask, MASK_ALL, " NODE_ID=? AND SCHEDULE_ID=? ",
                                {node, schedule},
                                {{MASK_NODE_ID, " AND NODE_ID=? ", node},
                                 {MASK_SCHEDULE_ID, " AND SCHEDULE_ID=? ", schedule}});
}

CSqlText CScheduleItem::GetMaskUpdateString() const
{
    const QVariant node = CSqlText::Number(m_dwNodeID), schedule = CSqlText::Number(m_dwScheduleID);
    return CSqlText::BuildSet(
        m_ullMask, MASK_ALL, " SET ", " NODE_ID=?, SCHEDULE_ID=? ", {node, schedule},
        {{MASK_NODE_ID, " NODE_ID=?, ", node}, {MASK_SCHEDULE_ID, " SCHEDULE_ID=?, ", schedule}},
        "修改记录内容不能为空!", "Database/TableItem");
}
