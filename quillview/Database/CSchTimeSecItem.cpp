#include "CSchTimeSecItem.h"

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
    std::memset(&record, 0, sizeof(record));
    record.itemID = m_dwItemID;
    record.itemType = m_dwItemType;
    record.weekDay = m_dwWeekDay;
    record.startTime = m_dwStartTime;
    record.endTime = m_dwEndTime;
    record.reserveField = m_dwReserveField;
    return record;
}

CSqlText CSchTimeSecItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwItemID), type = CSqlText::Number(m_dwItemType),
                   reserve = CSqlText::Number(m_dwReserveField),
                   day = CSqlText::Number(m_dwWeekDay), start = CSqlText::Number(m_dwStartTime),
                   end = CSqlText::Number(m_dwEndTime);
    return CSqlText::BuildWhere(
        m_ullMask, MASK_ALL,
        " ITEM_ID=? AND ITEM_TYPE=? AND RESERVE_FIELD=? AND WEEK_DAY=? AND START_TIME=? AND "
        "END_TIME=? ",
        {id, type, reserve, day, start, end},
        {{MASK_ITEM_ID, " AND ITEM_ID=? ", id},
         {MASK_ITEM_TYPE, " AND ITEM_TYPE=? ", type},
         {MASK_RESERVE_FIELD, " AND RESERVE_FIELD=? ", reserve},
         {MASK_WEEK_DAY, " AND WEEK_DAY=? ", day},
         {MASK_START_TIME, " AND START_TIME=? ", start},
         {MASK_END_TIME, " AND END_TIME=? ", end}});
}

CSqlText CSchTimeSecItem::GetMaskUpdateString() const
{
    const QVariant id = CSqlText::Number(m_dwItemID), type = CSqlText::Number(m_dwItemType),
                   reserve = CSqlText::Number(m_dwReserveField),
                   day = CSqlText::Number(m_dwWeekDay), start = CSqlText::Number(m_dwStartTime),
                   end = CSqlText::Number(m_dwEndTime);
    return CSqlText::BuildSet(
        m_ullMask, MASK_ALL, " SET ",
        " ITEM_ID=?, ITEM_TYPE=?, RESERVE_FIELD=?, WEEK_DAY=?, START_TIME=?, END_TIME=? ",
        {id, type, reserve, day, start, end},
        {{MASK_ITEM_ID, " ITEM_ID=?, ", id},
         {MASK_ITEM_TYPE, " ITEM_TYPE=?, ", type},
         {MASK_RESERVE_FIELD, " RESERVE_FIELD=?, ", reserve},
         {MASK_WEEK_DAY, " WEEK_DAY=?, ", day},
         {MASK_START_TIME, " START_TIME=?, ", start},
         {MASK_END_TIME, " END_TIME=?, ", end}},
        "修改记录内容不能为空!", "Database/TableItem");
}
