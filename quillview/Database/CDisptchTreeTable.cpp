#include "CDisptchTreeTable.h"

#include "CDisptchTreeColBinding.h"

CSqlText CDisptchTreeTable::SelectText(const CDisptchTreeItem& filter) const
{
    return CSqlText(m_bDispatchTree ? "SELECT * FROM T_DISPTCH_TREE   "
                                    : "SELECT * FROM T_AREA_TREE   ") +
           filter.GetMaskConditonString();
}

int CDisptchTreeTable::QueryRecord(const CDisptchTreeItem& filter,
                                   std::list<CDisptchTreeItem>& rows)
{
    return QueryRows<CDisptchTreeColBinding>(SelectText(filter), rows);
}

bool CDisptchTreeTable::DeleteRecord(const CDisptchTreeItem& filter)
{
    return DeleteRows(
        m_bDispatchTree ? "DELETE  FROM T_DISPTCH_TREE " : "DELETE  FROM T_AREA_TREE ", filter);
}

bool CDisptchTreeTable::ModifyRecord(const CDisptchTreeItem& row)
{
    CDisptchTreeItem key = row;
    key.m_dwMask = CDisptchTreeItem::MASK_KEY;
    return ModifyWhere(m_bDispatchTree ? "UPDATE T_DISPTCH_TREE " : "UPDATE T_AREA_TREE ", key,
                       row);
}

bool CDisptchTreeTable::AddRecord(const CDisptchTreeItem& row)
{
    CSqlText sql(m_bDispatchTree ? "INSERT INTO T_DISPTCH_TREE " : "INSERT INTO T_AREA_TREE ");
    sql.Append("(DISPTCH_CHILD_ID, DISPTCH_PARENT_ID) \t\t\t\t\t\t\tVALUES (?, ?)",
               {CSqlText::Number(row.m_dwChildID), CSqlText::Number(row.m_dwParentID)});
    return ExecuteSQL(sql) != 0;
}
