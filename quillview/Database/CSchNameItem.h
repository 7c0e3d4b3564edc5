// One row of T_SCHEDULE_NAME (a schedule's id and name) and its column mask.
#pragma once

#include "CSqlText.h"
#include "DatabaseRecords.h"

#include <QString>

template <class Item>
class CTableColumns;

class CSchNameItem
{
public:
    static const tuint64 MASK_ITEM_ID = 0x1;
    static const tuint64 MASK_SCH_NAME = 0x2;
    static const tuint64 MASK_ALL = 0xff;

    CSchNameItem();

    CSchNameItem& operator=(const CONFIGPACK_STRUCT::_schedule_name& record);
    operator CONFIGPACK_STRUCT::_schedule_name() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CSchNameItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwItemID;
    QString m_strSchName;
    tuint64 m_ullMask;
};
