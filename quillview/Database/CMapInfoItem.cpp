#include "CMapInfoItem.h"

#include <cstring>

CMapInfoItem::CMapInfoItem()
    : m_dwNodeID(0), m_dwVirtualID(0), m_dwAuthServerID(0), m_dwMask(MASK_ALL)
{
}

CMapInfoItem& CMapInfoItem::operator=(const CONFIGPACK_STRUCT::_ncfg_id_map_info& record)
{
    m_dwNodeID = static_cast<tuint32>(record.nodeID);
    m_dwVirtualID = static_cast<tuint32>(record.virtualID);
    m_dwAuthServerID = static_cast<tuint32>(record.authServerID);
    return *this;
}

CMapInfoItem::operator CONFIGPACK_STRUCT::_ncfg_id_map_info() const
{
    CONFIGPACK_STRUCT::_ncfg_id_map_info record;
    std::memset(&record, 0, sizeof(record));
    record.nodeID = m_dwNodeID;
    record.virtualID = m_dwVirtualID;
    record.authServerID = m_dwAuthServerID;
    return record;
}

CSqlText CMapInfoItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwNodeID), virt = CSqlText::Number(m_dwVirtualID),
                   auth = CSqlText::Number(m_dwAuthServerID);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL, " NODE_ID=?  AND  VIRTUAL_ID=? AND AUTHENTICATION_SERVER_ID=? ",
        {id, virt, auth},
        {{MASK_NODE_ID, " AND NODE_ID=?  ", id},
         {MASK_VIRTUAL_ID, " AND VIRTUAL_ID= ?  ", virt},
         {MASK_AUTHENTICATION_SERVER_ID, " AND AUTHENTICATION_SERVER_ID= ?  ", auth}});
}
