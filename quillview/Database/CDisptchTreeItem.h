// One link of T_DISPTCH_TREE or T_AREA_TREE (a child node under its parent; parent 0 is the
// top of the area tree) and its column mask. The tables store the parent first.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

template <class Item>
class CTableColumns;

class CDisptchTreeItem
{
public:
    enum : tuint32
    {
        MASK_CHILD_ID = 1,
        MASK_PARENT_ID = 2,
        MASK_ALL = 65535,
        MASK_KEY = MASK_CHILD_ID,
    };

    CDisptchTreeItem();

    CDisptchTreeItem& operator=(const CONFIGPACK_STRUCT::_ncfg_disptch_device_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_disptch_device_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CDisptchTreeItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwChildID;
    tuint32 m_dwParentID;
    tuint32 m_dwMask;
};
