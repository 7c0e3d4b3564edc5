/*
 * Runs the statements on the version table by handing items to the helpers of CTableBase. The mask
 * of a filter item decides which of its columns are compared.
 */
#include "CUlmoSysInfoTable.h"

#include "CUlmoSysInfoColBinding.h"

int CUlmoSysInfoTable::QueryRecord(const CUlmoSysInfoItem& filter,
                                   std::list<CUlmoSysInfoItem>& rows)
{
    return QueryRows<CUlmoSysInfoColBinding>(SelectOf(filter), rows);
}

bool CUlmoSysInfoTable::DeleteRecord(const CUlmoSysInfoItem& filter)
{
    return DeleteRows(filter);
}

// The item's GetMaskUpdateString() is always empty, which leaves ModifyWhere() nothing to assign.
bool CUlmoSysInfoTable::ModifyRecord(CUlmoSysInfoItem& row)
{
    return ModifyWhere(row, row);
}

bool CUlmoSysInfoTable::ModifyRecord(const CUlmoSysInfoItem& key, const CUlmoSysInfoItem& values)
{
    return ModifyWhere(key, values);
}

bool CUlmoSysInfoTable::AddRecord(const CUlmoSysInfoItem& row)
{
    return InsertRow(row);
}
