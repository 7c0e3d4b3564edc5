// T_SCHEDULE_INFO: the time sections of every schedule.
#pragma once

#include "CSchTimeSecColBinding.h"
#include "CSchTimeSecItem.h"
#include "CTableBase.h"

class CSchTimeSceTable : public CTableBase
{
public:
    explicit CSchTimeSceTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CSchTimeSecItem& filter, std::list<CSchTimeSecItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CSchTimeSecItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CSchTimeSecItem& filter, Each each)
    {
        return ReadRows<CSchTimeSecColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CSchTimeSecItem& filter);
    // One insert per section in array order; a failed one is reported and the next runs.
    // Always true.
    bool AddRecord(const CSchTimeSecItem* sections, unsigned short count);
};
