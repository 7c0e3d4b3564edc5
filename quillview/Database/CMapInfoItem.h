// One row of T_MAP_INFO (a node id, its virtual id and its authentication server) and its
// column mask. Map rows are added and removed, never changed: there is no SET text.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

template <class Item>
class CTableColumns;

class CMapInfoItem
{
public:
    enum : tuint32
    {
        MASK_NODE_ID = 1,
        MASK_VIRTUAL_ID = 2,
        MASK_AUTHENTICATION_SERVER_ID = 4,
        MASK_ALL = 255,
    };

    CMapInfoItem();

    CMapInfoItem& operator=(const CONFIGPACK_STRUCT::_ncfg_id_map_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_id_map_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CMapInfoItem>& Columns();

    CSqlText GetMaskConditonString() const;

    tuint32 m_dwNodeID;
    tuint32 m_dwVirtualID;
    tuint32 m_dwAuthServerID;
    tuint32 m_dwMask;
};
