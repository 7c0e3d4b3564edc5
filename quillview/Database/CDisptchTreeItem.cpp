#include "CDisptchTreeItem.h"

#include <cstring>

CDisptchTreeItem::CDisptchTreeItem() : m_dwChildID(0), m_dwParentID(0), m_dwMask(MASK_ALL) {}

CDisptchTreeItem&
CDisptchTreeItem::operator=(const CONFIGPACK_STRUCT::_ncfg_disptch_device_info& record)
{
    m_dwChildID = static_cast<tuint32>(record.nodeID);
    m_dwParentID = static_cast<tuint32>(record.parentID);
    return *this;
}

CDisptchTreeItem::operator CONFIGPACK_STRUCT::_ncfg_disptch_device_info() const
{
    CONFIGPACK_STRUCT::_ncfg_disptch_device_info record;
    std::memset(&record, 0, sizeof(record));
    record.nodeID = m_dwChildID;
    record.parentID = m_dwParentID;
    return record;
}

CSqlText CDisptchTreeItem::GetMaskConditonString() const
{
    const QVariant child = CSqlText::Number(m_dwChildID), parent = CSqlText::Number(m_dwParentID);
    return CSqlText::BuildWhere(m_dwMask, MASK_ALL, " DISPTCH_CHILD_ID=? AND DISPTCH_PARENT_ID=? ",
                                {child, parent},
                                {{MASK_CHILD_ID, " AND DISPTCH_CHILD_ID=?  ", child},
                                 {MASK_PARENT_ID, " AND DISPTCH_PARENT_ID=?  ", parent}});
}

CSqlText CDisptchTreeItem::GetMaskUpdateString() const
{
    const QVariant child = CSqlText::Number(m_dwChildID), parent = CSqlText::Number(m_dwParentID);
    return CSqlText::BuildSet(m_dwMask, MASK_ALL, " SET ",
                              " DISPTCH_CHILD_ID=? , DISPTCH_PARENT_ID= ?", {child, parent},
                              {{MASK_CHILD_ID, "  DISPTCH_CHILD_ID= ?,  ", child},
                               {MASK_PARENT_ID, "  DISPTCH_PARENT_ID= ?,  ", parent}},
                              "修改记录内容不能为空!", "Database/TableItem");
}
