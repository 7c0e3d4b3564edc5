/*
 * Runs the same link statements on either tree table. The item's column list names T_DISPTCH_TREE,
 * so each statement is given the table name chosen by m_bDispatchTree.
 */
#include "CDisptchTreeTable.h"

#include "CDisptchTreeColBinding.h"

namespace {

QString TableName(bool dispatchTree)
{
    return dispatchTree ? QStringLiteral("T_DISPTCH_TREE") : QStringLiteral("T_AREA_TREE");
}

} // namespace

CSqlText CDisptchTreeTable::SelectText(const CDisptchTreeItem& filter) const
{
    return SelectOf(filter, TableName(m_bDispatchTree));
}

int CDisptchTreeTable::QueryRecord(const CDisptchTreeItem& filter,
                                   std::list<CDisptchTreeItem>& rows)
{
    return QueryRows<CDisptchTreeColBinding>(SelectText(filter), rows);
}

bool CDisptchTreeTable::DeleteRecord(const CDisptchTreeItem& filter)
{
    return DeleteRows(filter, TableName(m_bDispatchTree));
}

bool CDisptchTreeTable::ModifyRecord(const CDisptchTreeItem& row)
{
    // The copy carries only the key mask while row keeps its own. For child 7, parent 3 and mask
    // 2, the key finds child 7 and parent 3 is written.
    CDisptchTreeItem key = row;
    key.m_dwMask = CDisptchTreeItem::MASK_KEY;
    return ModifyWhere(key, row, TableName(m_bDispatchTree));
}

bool CDisptchTreeTable::AddRecord(const CDisptchTreeItem& row)
{
    return InsertRow(row, TableName(m_bDispatchTree));
}
