#include "CAlarmTrigItem.h"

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

CSqlText CAlarmTrigItem::GetMaskConditonString() const
{
    const QVariant index = CSqlText::Number(m_dwIndexID), adu = CSqlText::Number(m_dwAduNodeID),
                   node = CSqlText::Number(m_dwNodeID), alarm = CSqlText::Number(m_byAlarmType),
                   type = CSqlText::Number(m_dwTriggerType),
                   info1 = CSqlText::Number(m_dwTriggerInfo1),
                   info2 = CSqlText::Number(m_dwTriggerInfo2);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " INDEX_ID=? AND ADU_NODE_ID=? AND NODE_ID=? AND ALARM_TYPE=? AND TRIGGER_TYPE=? AND "
        "TRIGGER_INFO_1=? AND TRIGGER_INFO_2=? ",
        {index, adu, node, alarm, type, info1, info2},
        {{MASK_INDEX_ID, " AND INDEX_ID=? ", index},
         {MASK_ADU_NODE_ID, " AND ADU_NODE_ID=? ", adu},
         {MASK_NODE_ID, " AND NODE_ID=? ", node},
         {MASK_ALARM_TYPE, " AND ALARM_TYPE=? ", alarm},
         {MASK_TRIGGER_TYPE, " AND TRIGGER_TYPE=? ", type},
         {MASK_TRIGGER_INFO_1, " AND TRIGGER_INFO_1=? ", info1},
         {MASK_TRIGGER_INFO_2, " AND TRIGGER_INFO_2=? ", info2}});
}

CSqlText CAlarmTrigItem::GetMaskUpdateString() const
{
    const QVariant type = CSqlText::Number(m_dwTriggerType),
                   info1 = CSqlText::Number(m_dwTriggerInfo1),
                   info2 = CSqlText::Number(m_dwTriggerInfo2);
    return CSqlText::BuildSet(m_dwMask, MASK_ALL, " SET ",
                              " TRIGGER_TYPE=?, TRIGGER_INFO_1=?, TRIGGER_INFO_2=? ",
                              {type, info1, info2},
                              {{MASK_TRIGGER_TYPE, " TRIGGER_TYPE=?, ", type},
                               {MASK_TRIGGER_INFO_1, " TRIGGER_INFO_1=?, ", info1},
                               {MASK_TRIGGER_INFO_2, " TRIGGER_INFO_2=?, ", info2}},
                              "修改记录内容不能为空!", "Database/TableItem");
}
