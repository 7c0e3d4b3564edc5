// T_MAP_INFO: the id map. Rows are added and removed, never changed.
#pragma once

#include "CMapInfoColBinding.h"
#include "CMapInfoItem.h"
#include "CTableBase.h"

class CMapInfoTable : public CTableBase
{
public:
    explicit CMapInfoTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CMapInfoItem& filter, std::list<CMapInfoItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CMapInfoItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CMapInfoItem& filter, Each each)
    {
        return ReadRows<CMapInfoColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CMapInfoItem& filter);
    // Rows are never changed: runs nothing and returns false.
    bool ModifyRecord(const CMapInfoItem&) { return false; }
    bool AddRecord(const CMapInfoItem& row);
};
