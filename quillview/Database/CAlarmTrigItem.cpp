/*
 * Turns one trigger rule between its configuration record and a row of T_ALARM_TRIGGER, and builds
 * the SQL text for that row. Columns() ties each member to its column name, position and mask bit,
 * and the WHERE and SET texts both come from that one list. The row's own mask chooses the
 * columns; a record carries no mask, so assigning one leaves the mask as it was.
 */
#include "CAlarmTrigItem.h"

#include "CTableColumns.h"

#include <cstring>

CAlarmTrigItem::CAlarmTrigItem()
    : m_dwIndexID(0), m_dwAduNodeID(0), m_dwNodeID(0), m_byAlarmType(0), m_dwTriggerType(0),
      m_dwTriggerInfo1(0), m_dwTriggerInfo2(0), m_dwMask(MASK_ALL)
{
}

CAlarmTrigItem& CAlarmTrigItem::operator=(const CONFIGPACK_STRUCT::_alarm_trigger_info& record)
{
    m_dwIndexID = static_cast<tuint32>(record.indexID);
    m_dwAduNodeID = static_cast<tuint32>(record.aduNodeID);
    m_dwNodeID = static_cast<tuint32>(record.nodeID);
    m_byAlarmType = record.alarmType;
    m_dwTriggerType = record.triggerType;
    m_dwTriggerInfo1 = static_cast<tuint32>(record.triggerInfo1);
    m_dwTriggerInfo2 = static_cast<tuint32>(record.triggerInfo2);
    return *this;
}

CAlarmTrigItem::operator CONFIGPACK_STRUCT::_alarm_trigger_info() const
{
    CONFIGPACK_STRUCT::_alarm_trigger_info record;
    // Clearing first keeps the padding and any member not set below at zero.
    std::memset(&record, 0, sizeof(record));
    record.indexID = m_dwIndexID;
    record.aduNodeID = m_dwAduNodeID;
    record.nodeID = m_dwNodeID;
    record.alarmType = m_byAlarmType;
    record.triggerType = static_cast<tuint8>(m_dwTriggerType);
    record.triggerInfo1 = m_dwTriggerInfo1;
    record.triggerInfo2 = m_dwTriggerInfo2;
    return record;
}

const CTableColumns<CAlarmTrigItem>& CAlarmTrigItem::Columns()
{
    using I = CAlarmTrigItem;
    // Built once, on the first call, and shared by all rows. The columns given false are left out
    // of the update text.
    static const CTableColumns<I> columns(
        "T_ALARM_TRIGGER", MASK_ALL,
        {NumberColumn<&I::m_dwIndexID>("INDEX_ID", 1, MASK_INDEX_ID, false),
         NumberColumn<&I::m_dwAduNodeID>("ADU_NODE_ID", 2, MASK_ADU_NODE_ID, false),
         NumberColumn<&I::m_dwNodeID>("NODE_ID", 3, MASK_NODE_ID, false),
         NumberColumn<&I::m_byAlarmType>("ALARM_TYPE", 4, MASK_ALARM_TYPE, false),
         NumberColumn<&I::m_dwTriggerType>("TRIGGER_TYPE", 5, MASK_TRIGGER_TYPE),
         NumberColumn<&I::m_dwTriggerInfo1>("TRIGGER_INFO_1", 6, MASK_TRIGGER_INFO_1),
         NumberColumn<&I::m_dwTriggerInfo2>("TRIGGER_INFO_2", 7, MASK_TRIGGER_INFO_2)});
    return columns;
}

CSqlText CAlarmTrigItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

CSqlText CAlarmTrigItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
