/*
 * Passes queries and changes on T_SCHEDULE_NAME to CTableBase and reads rows back through
 * CSchNameColBinding.
 */
#include "CSchNameTable.h"

#include "CSchNameColBinding.h"

CSqlText CSchNameTable::SelectText(const CSchNameItem& filter) const
{
    return SelectOf(filter);
}

int CSchNameTable::QueryRecord(const CSchNameItem& filter, std::list<CSchNameItem>& rows)
{
    return QueryRows<CSchNameColBinding>(SelectText(filter), rows);
}

bool CSchNameTable::DeleteRecord(const CSchNameItem& filter)
{
    return DeleteRows(filter);
}

bool CSchNameTable::ModifyRecord(const CSchNameItem& key, const CSchNameItem& item)
{
    return ModifyWhere(key, item);
}

bool CSchNameTable::AddRecord(const CSchNameItem& item)
{
    return InsertRow(item);
}

bool CSchNameTable::AddRecord(std::list<CSchNameItem>& items)
{
    // The lambda drops the result of AddRecord, so AddEach is not told by it which insert failed.
    return AddEach(items, [this](const CSchNameItem& item) { AddRecord(item); });
}
