/*
 * Queries, adds and deletes id map rows through the table base; the filter item's mask chooses the
 * columns compared.
 */
#include "CMapInfoTable.h"

#include "CMapInfoColBinding.h"

CSqlText CMapInfoTable::SelectText(const CMapInfoItem& filter) const
{
    return SelectOf(filter);
}

int CMapInfoTable::QueryRecord(const CMapInfoItem& filter, std::list<CMapInfoItem>& rows)
{
    return QueryRows<CMapInfoColBinding>(SelectText(filter), rows);
}

bool CMapInfoTable::DeleteRecord(const CMapInfoItem& filter)
{
    return DeleteRows(filter);
}

bool CMapInfoTable::AddRecord(const CMapInfoItem& row)
{
    return InsertRow(row);
}
