#include "CSchNameItem.h"

#include "CFieldText.h"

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

CSqlText CSchNameItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwItemID), name = CSqlText::Text(m_strSchName);
    return CSqlText::BuildWhere(
        m_ullMask, MASK_ALL, " ITEM_ID=? AND SCH_NAME=? ", {id, name},
        {{MASK_ITEM_ID, " AND ITEM_ID=? ", id}, {MASK_SCH_NAME, " AND SCH_NAME=? ", name}});
}

CSqlText CSchNameItem::GetMaskUpdateString() const
{
    const QVariant id = CSqlText::Number(m_dwItemID), name = CSqlText::Text(m_strSchName);
    return CSqlText::BuildSet(
        m_ullMask, MASK_ALL, " SET ", " ITEM_ID=?, SCH_NAME=? ", {id, name},
        {{MASK_ITEM_ID, " ITEM_ID=?, ", id}, {MASK_SCH_NAME, " SCH_NAME=?, ", name}},
        "修改记录内容不能为空!", "Database/ScheduleTimeSecTable");
}
