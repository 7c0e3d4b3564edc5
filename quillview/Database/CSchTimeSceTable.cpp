#include "CSchTimeSceTable.h"

#include "CSchTimeSecColBinding.h"

CSqlText CSchTimeSceTable::SelectText(const CSchTimeSecItem& filter) const
{
    return CSqlText("SELECT * FROM T_SCHEDULE_INFO ") + filter.GetMaskConditonString();
}

int CSchTimeSceTable::QueryRecord(const CSchTimeSecItem& filter, std::list<CSchTimeSecItem>& rows)
{
    return QueryRows<CSchTimeSecColBinding>(SelectText(filter), rows);
}

bool CSchTimeSceTable::DeleteRecord(const CSchTimeSecItem& filter)
{
    return DeleteRows("DELETE FROM T_SCHEDULE_INFO ", filter);
}

bool CSchTimeSceTable::AddRecord(const CSchTimeSecItem* sections, unsigned short count)
{
    for (unsigned short i = 0; sections && i < count; ++i) {
        const CSchTimeSecItem& s = sections[i];
        CSqlText sql;
        sql.Append("INSERT INTO T_SCHEDULE_INFO (ITEM_ID, ITEM_TYPE, RESERVE_FIELD, WEEK_DAY, "
                   "START_TIME, END_TIME) VALUES (?, ?, ?, ?, ?, ?)",
                   {CSqlText::Number(s.m_dwItemID), CSqlText::Number(s.m_dwItemType),
                    CSqlText::Number(s.m_dwReserveField), CSqlText::Number(s.m_dwWeekDay),
                    CSqlText::Number(s.m_dwStartTime), CSqlText::Number(s.m_dwEndTime)});
        ExecuteSQL(sql);
    }
    return true;
}
