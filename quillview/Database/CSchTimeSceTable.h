// T_SCHEDULE_INFO: the time sections of every schedule.
#pragma once

#include "CSchTimeSecItem.h"
#include "CTableBase.h"

class CSchTimeSceTable : public CTableBase
{
public:
    explicit CSchTimeSceTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CSchTimeSecItem& filter, std::list<CSchTimeSecItem>& rows);
    bool DeleteRecord(const CSchTimeSecItem& filter);
    // One insert per section in array order; a failed one is reported and the next runs.
    // Always true.
    bool AddRecord(const CSchTimeSecItem* sections, unsigned short count);
};
