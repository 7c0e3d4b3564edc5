// One row of T_SCHEDULE_INFO (a time section of a weekly schedule) and its column mask. The
// bits follow the insert's column list, not the field order.
#pragma once

#include "CSqlText.h"
#include "DatabaseRecords.h"

template <class Item>
class CTableColumns;

class CSchTimeSecItem
{
public:
    static const tuint64 MASK_ITEM_ID = 0x1;
    static const tuint64 MASK_ITEM_TYPE = 0x2;
    static const tuint64 MASK_RESERVE_FIELD = 0x4;
    static const tuint64 MASK_WEEK_DAY = 0x8;
    static const tuint64 MASK_START_TIME = 0x10;
    static const tuint64 MASK_END_TIME = 0x20;
    static const tuint64 MASK_ALL = 0xff;

    CSchTimeSecItem();

    CSchTimeSecItem& operator=(const CONFIGPACK_STRUCT::_schedule_time_section& record);
    operator CONFIGPACK_STRUCT::_schedule_time_section() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CSchTimeSecItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwItemID;
    tuint32 m_dwItemType;
    tuint32 m_dwWeekDay;
    tuint32 m_dwStartTime;
    tuint32 m_dwEndTime;
    tuint32 m_dwReserveField;
    tuint64 m_ullMask;
};
