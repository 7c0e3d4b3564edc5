/*
 * Converts an id map entry to and from its configuration record and builds the condition text that
 * selects it. The three ids are copied one to one, and the mask stays out of the record.
 */
#include "CMapInfoItem.h"

#include "CTableColumns.h"

#include <cstring>

CMapInfoItem::CMapInfoItem()
    : m_dwNodeID(0), m_dwVirtualID(0), m_dwAuthServerID(0), m_dwMask(MASK_ALL)
{
}

CMapInfoItem& CMapInfoItem::operator=(const CONFIGPACK_STRUCT::_ncfg_id_map_info& record)
{
    // m_dwMask is left as it was, so an item reused for another record keeps its earlier column
    // choice.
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

const CTableColumns<CMapInfoItem>& CMapInfoItem::Columns()
{
    using I = CMapInfoItem;
    static const CTableColumns<I> columns(
        "T_MAP_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwNodeID>("NODE_ID", 1, MASK_NODE_ID),
         NumberColumn<&I::m_dwVirtualID>("VIRTUAL_ID", 2, MASK_VIRTUAL_ID),
         NumberColumn<&I::m_dwAuthServerID>("AUTHENTICATION_SERVER_ID", 3,
                                            MASK_AUTHENTICATION_SERVER_ID)});
    return columns;
}

// For example, mask 3 is 1 + 2 and names NODE_ID and VIRTUAL_ID.
CSqlText CMapInfoItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}
