// T_MAP_INFO: the id map. Rows are added and removed, never changed.
#pragma once

#include "CMapInfoItem.h"
#include "CTableBase.h"

class CMapInfoTable : public CTableBase
{
public:
    explicit CMapInfoTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CMapInfoItem& filter, std::list<CMapInfoItem>& rows);
    bool DeleteRecord(const CMapInfoItem& filter);
    // Rows are never changed: runs nothing and returns false.
    bool ModifyRecord(const CMapInfoItem&) { return false; }
    bool AddRecord(const CMapInfoItem& row);
};
