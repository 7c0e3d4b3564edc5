// T_DISPTCH_TREE (transfer servers and the devices they serve) or T_AREA_TREE (areas and the
// nodes under them), chosen at construction for every statement of the object.
#pragma once

#include "CDisptchTreeColBinding.h"
#include "CDisptchTreeItem.h"
#include "CTableBase.h"

class CDisptchTreeTable : public CTableBase
{
public:
    // true: T_DISPTCH_TREE; false: T_AREA_TREE.
    CDisptchTreeTable(CSQLiteConnect& connect, bool dispatchTree)
        : CTableBase(connect), m_bDispatchTree(dispatchTree)
    {
    }

    int QueryRecord(const CDisptchTreeItem& filter, std::list<CDisptchTreeItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CDisptchTreeItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CDisptchTreeItem& filter, Each each)
    {
        return ReadRows<CDisptchTreeColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CDisptchTreeItem& filter);
    // Writes the columns of the row's mask into the link of its child; the row is unchanged.
    bool ModifyRecord(const CDisptchTreeItem& row);
    bool AddRecord(const CDisptchTreeItem& row);

private:
    bool m_bDispatchTree;
};
