#include "CAreaInfoTable.h"

#include "CAreaInfoColBinding.h"

CSqlText CAreaInfoTable::SelectText(const CAreaInfoItem& filter) const
{
    return CSqlText("SELECT * FROM T_VIEW_AREA_INFO  ") + filter.GetMaskConditonString();
}

int CAreaInfoTable::QueryRecord(const CAreaInfoItem& filter, std::list<CAreaInfoItem>& rows)
{
    return QueryRows<CAreaInfoColBinding>(SelectText(filter), rows);
}

bool CAreaInfoTable::DeleteRecord(const CAreaInfoItem& filter)
{
    return DeleteRows("DELETE  FROM  T_VIEW_AREA_INFO ", filter);
}

bool CAreaInfoTable::ModifyRecord(CAreaInfoItem& row)
{
    return ModifyByKey("UPDATE  T_VIEW_AREA_INFO ", row, row.m_dwMask,
                       static_cast<tuint32>(CAreaInfoItem::MASK_KEY));
}

bool CAreaInfoTable::ModifyRecord(const CAreaInfoItem& key, const CAreaInfoItem& values)
{
    return ModifyWhere("UPDATE T_VIEW_AREA_INFO  ", key, values);
}

bool CAreaInfoTable::AddRecord(const CAreaInfoItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_VIEW_AREA_INFO (Parent_Node_ID, Node_ID, Node_Name) VALUES (?, ?, ?)",
               {CSqlText::Number(row.m_dwParentNodeID), CSqlText::Number(row.m_dwNodeID),
                CSqlText::Text(row.m_strNodeName)});
    return ExecuteSQL(sql) != 0;
}

bool CAreaInfoTable::AddRecord(std::list<CAreaInfoItem>& rows)
{
    return AddEach(rows, [this](const CAreaInfoItem& row) { AddRecord(row); });
}
