// T_VIEW_AREA_INFO: the areas.
#pragma once

#include "CAreaInfoColBinding.h"
#include "CAreaInfoItem.h"
#include "CTableBase.h"

class CAreaInfoTable : public CTableBase
{
public:
    explicit CAreaInfoTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CAreaInfoItem& filter, std::list<CAreaInfoItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CAreaInfoItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CAreaInfoItem& filter, Each each)
    {
        return ReadRows<CAreaInfoColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CAreaInfoItem& filter);
    // Finds the row by Node_ID; the row's mask is the key mask afterwards.
    bool ModifyRecord(CAreaInfoItem& row);
    // SET text from values, WHERE text from key; neither mask changes.
    bool ModifyRecord(const CAreaInfoItem& key, const CAreaInfoItem& values);
    bool AddRecord(const CAreaInfoItem& row);
    bool AddRecord(std::list<CAreaInfoItem>& rows);
};
