// One row of T_VIEW_AREA_INFO (an area) and its column mask. The area record has no parent:
// where an area hangs is kept in T_AREA_TREE, and Parent_Node_ID is always written as 0.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

#include <QString>

template <class Item>
class CTableColumns;

class CAreaInfoItem
{
public:
    enum : tuint32
    {
        MASK_PARENT_NODE_ID = 0x1,
        MASK_NODE_ID = 0x2,
        MASK_NODE_NAME = 0x4,
        MASK_ALL = 0xFF,
        MASK_KEY = MASK_NODE_ID,
    };

    CAreaInfoItem();

    // Parent_Node_ID becomes 0.
    CAreaInfoItem& operator=(const CONFIGPACK_STRUCT::_ncfg_area_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_area_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CAreaInfoItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwParentNodeID;
    tuint32 m_dwNodeID;
    QString m_strNodeName;
    tuint32 m_dwMask;
};
