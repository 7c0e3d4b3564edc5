// T_SCHEDULE_NAME: one row per schedule.
#pragma once

#include "CSchNameColBinding.h"
#include "CSchNameItem.h"
#include "CTableBase.h"

class CSchNameTable : public CTableBase
{
public:
    explicit CSchNameTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CSchNameItem& filter, std::list<CSchNameItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CSchNameItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CSchNameItem& filter, Each each)
    {
        return ReadRows<CSchNameColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CSchNameItem& filter);
    bool ModifyRecord(const CSchNameItem& key, const CSchNameItem& item);
    bool AddRecord(const CSchNameItem& item);
    bool AddRecord(std::list<CSchNameItem>& items);
};
