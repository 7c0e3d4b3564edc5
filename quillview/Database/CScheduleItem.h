// One row of T_RECORD_SCHEDULE_INFO, T_MOTION_SCHEDULE_INFO or T_SENSOR_SCHEDULE_INFO (which
// schedule a node follows) and its column mask.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

template <class Item>
class CTableColumns;

class CScheduleItem
{
public:
    static const tuint64 MASK_NODE_ID = 0x1;
    static const tuint64 MASK_SCHEDULE_ID = 0x100;
    static const tuint64 MASK_ALL = 0xffffff;

    CScheduleItem();

    CScheduleItem& operator=(const CONFIGPACK_STRUCT::_node_schedule_info& record);
    operator CONFIGPACK_STRUCT::_node_schedule_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CScheduleItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwNodeID;
    tuint32 m_dwScheduleID;
    tuint64 m_ullMask;
};
