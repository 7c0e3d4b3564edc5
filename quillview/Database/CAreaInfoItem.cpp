/*
 * Converts an area between its configuration record and its table row, and builds the row's SQL
 * text from one column list. The mask in the row chooses which columns take part in the WHERE or
 * SET text, and taking over a record leaves that mask unchanged.
 */
#include "CAreaInfoItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

#include <cstring>

CAreaInfoItem::CAreaInfoItem() : m_dwParentNodeID(0), m_dwNodeID(0), m_dwMask(MASK_ALL) {}

CAreaInfoItem& CAreaInfoItem::operator=(const CONFIGPACK_STRUCT::_ncfg_area_info& record)
{
    m_dwParentNodeID = 0;
    m_dwNodeID = static_cast<tuint32>(record.nodeID);
    m_strNodeName = CFieldText::Read(record.name);
    return *this;
}

CAreaInfoItem::operator CONFIGPACK_STRUCT::_ncfg_area_info() const
{
    CONFIGPACK_STRUCT::_ncfg_area_info record;
    std::memset(&record, 0, sizeof(record));
    record.nodeID = m_dwNodeID;
    CFieldText::Write(record.name, m_strNodeName);
    return record;
}

const CTableColumns<CAreaInfoItem>& CAreaInfoItem::Columns()
{
    using I = CAreaInfoItem;
    // Node_ID is given false, which keeps it out of the update text: it is the key by which a row
    // is found.
    static const CTableColumns<I> columns(
        "T_VIEW_AREA_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwParentNodeID>("Parent_Node_ID", 1, MASK_PARENT_NODE_ID),
         NumberColumn<&I::m_dwNodeID>("Node_ID", 2, MASK_NODE_ID, false),
         TextColumn<&I::m_strNodeName, 64>("Node_Name", 3, MASK_NODE_NAME)},
        "修改记录操作,内容不能为空!", "Database/AreaInfoTable");
    return columns;
}

CSqlText CAreaInfoItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

CSqlText CAreaInfoItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
