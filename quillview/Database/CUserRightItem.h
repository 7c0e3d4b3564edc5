// One row of T_USER_RIGHT_INFO (a user's 64-bit right mask on one node) and its column mask.
#pragma once

#include "CSqlText.h"
#include "DatabaseRecords.h"

template <class Item>
class CTableColumns;

class CUserRightItem
{
public:
    enum : tuint32
    {
        MASK_USER_ID = 0x1,
        MASK_NODE_ID = 0x2,
        MASK_RIGHT = 0x4, // LOWBIT_RIGHT and HIGHBIT_RIGHT together
        MASK_ALL = 0xffff,
        MASK_KEY = MASK_USER_ID | MASK_NODE_ID,
    };

    CUserRightItem();
    // The third value is not used.
    CUserRightItem(tuint32 userID, tuint32 nodeID, tuint32 unused, tuint64 right);

    CUserRightItem& operator=(const CONFIGPACK_STRUCT::_node_access_rights& record);
    operator CONFIGPACK_STRUCT::_node_access_rights() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CUserRightItem>& Columns();

    CSqlText GetMaskConditonString() const;
    // Only the right mask is ever assigned.
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwUserID;
    tuint32 m_dwNodeID;
    tuint64 m_ullRight;
    tuint32 m_dwMask;
};
