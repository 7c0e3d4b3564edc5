/*
 * Converts a tree link to and from its configuration record and builds SQL text from the columns
 * its mask names. The record's nodeID is the child.
 */
#include "CDisptchTreeItem.h"

#include "CTableColumns.h"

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
    // Any field not assigned below stays 0.
    std::memset(&record, 0, sizeof(record));
    record.nodeID = m_dwChildID;
    record.parentID = m_dwParentID;
    return record;
}

const CTableColumns<CDisptchTreeItem>& CDisptchTreeItem::Columns()
{
    using I = CDisptchTreeItem;
    // Position and mask bit differ here: the child is column 2 but has bit 1, the parent is column
    // 1 but has bit 2. The positions must agree with the column binding.
    static const CTableColumns<I> columns(
        "T_DISPTCH_TREE", MASK_ALL,
        {NumberColumn<&I::m_dwChildID>("DISPTCH_CHILD_ID", 2, MASK_CHILD_ID),
         NumberColumn<&I::m_dwParentID>("DISPTCH_PARENT_ID", 1, MASK_PARENT_ID)});
    return columns;
}

CSqlText CDisptchTreeItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

CSqlText CDisptchTreeItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
