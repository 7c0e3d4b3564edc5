#include "CAreaInfoItem.h"

#include "CFieldText.h"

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

CSqlText CAreaInfoItem::GetMaskConditonString() const
{
    const QVariant parent = CSqlText::Number(m_dwParentNodeID), id = CSqlText::Number(m_dwNodeID),
                   name = CSqlText::Text(m_strNodeName);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL, " Parent_Node_ID=?  AND Node_ID=? AND Node_Name=?", {parent, id, name},
        {{MASK_PARENT_NODE_ID, "  AND Parent_Node_ID= ? ", parent},
         {MASK_NODE_ID, "  AND Node_ID= ? ", id},
         {MASK_NODE_NAME, "  AND Node_Name= ? ", name}});
}

CSqlText CAreaInfoItem::GetMaskUpdateString() const
{
    const QVariant parent = CSqlText::Number(m_dwParentNodeID),
                   name = CSqlText::Text(m_strNodeName);
    return CSqlText::BuildSet(m_dwMask, MASK_ALL, " SET ", " Parent_Node_ID=?, Node_Name=?",
                              {parent, name},
                              {{MASK_PARENT_NODE_ID, " Parent_Node_ID=?,", parent},
                               {MASK_NODE_NAME, " Node_Name=?,", name}},
                              "修改记录操作,内容不能为空!", "Database/AreaInfoTable");
}
