// T_VIEW_AREA_INFO: the areas.
#pragma once

#include "CAreaInfoItem.h"
#include "CTableBase.h"

class CAreaInfoTable : public CTableBase
{
public:
    explicit CAreaInfoTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CAreaInfoItem& filter, std::list<CAreaInfoItem>& rows);
    bool DeleteRecord(const CAreaInfoItem& filter);
    // Finds the row by Node_ID; the row's mask is the key mask afterwards.
    bool ModifyRecord(CAreaInfoItem& row);
    // SET text from values, WHERE text from key; neither mask changes.
    bool ModifyRecord(const CAreaInfoItem& key, const CAreaInfoItem& values);
    bool AddRecord(const CAreaInfoItem& row);
    bool AddRecord(std::list<CAreaInfoItem>& rows);
};
