/*
 * Turns time section filters and arrays into statements on T_SCHEDULE_INFO, leaving execution and
 * failure reports to CTableBase.
 */
#include "CSchTimeSceTable.h"

#include "CSchTimeSecColBinding.h"

CSqlText CSchTimeSceTable::SelectText(const CSchTimeSecItem& filter) const
{
    return SelectOf(filter);
}

int CSchTimeSceTable::QueryRecord(const CSchTimeSecItem& filter, std::list<CSchTimeSecItem>& rows)
{
    return QueryRows<CSchTimeSecColBinding>(SelectText(filter), rows);
}

bool CSchTimeSceTable::DeleteRecord(const CSchTimeSecItem& filter)
{
    return DeleteRows(filter);
}

bool CSchTimeSceTable::AddRecord(const CSchTimeSecItem* sections, unsigned short count)
{
    // A null sections pointer ends the loop before the first insert, whatever count says.
    for (unsigned short i = 0; sections && i < count; ++i)
        InsertRow(sections[i]);
    return true;
}
