// One row of T_ALARM_TRIGGER (a trigger rule of an alarm server) and its column mask.
#pragma once

#include "CSqlText.h"
#include "DatabaseRecords.h"

template <class Item>
class CTableColumns;

class CAlarmTrigItem
{
public:
    enum : tuint32
    {
        MASK_INDEX_ID = 0x1,
        MASK_ADU_NODE_ID = 0x2,
        MASK_NODE_ID = 0x4,
        MASK_ALARM_TYPE = 0x20,
        MASK_TRIGGER_TYPE = 0x40,
        MASK_TRIGGER_INFO_1 = 0x80,
        MASK_TRIGGER_INFO_2 = 0x100,
        MASK_ALL = 0xffff,
        // The columns that find a rule for ModifyRecord(item).
        MASK_KEY = 0x67,
    };

    CAlarmTrigItem();

    CAlarmTrigItem& operator=(const CONFIGPACK_STRUCT::_alarm_trigger_info& record);
    // TRIGGER_TYPE keeps its low byte in the record.
    operator CONFIGPACK_STRUCT::_alarm_trigger_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CAlarmTrigItem>& Columns();

    CSqlText GetMaskConditonString() const;
    // Only TRIGGER_TYPE and the two TRIGGER_INFO values are ever assigned.
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwIndexID;
    tuint32 m_dwAduNodeID;
    tuint32 m_dwNodeID;
    tuint8 m_byAlarmType;
    tuint32 m_dwTriggerType;
    tuint32 m_dwTriggerInfo1;
    tuint32 m_dwTriggerInfo2;
    tuint32 m_dwMask;
};
