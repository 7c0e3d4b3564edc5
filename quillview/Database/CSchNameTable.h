// T_SCHEDULE_NAME: one row per schedule.
#pragma once

#include "CSchNameItem.h"
#include "CTableBase.h"

class CSchNameTable : public CTableBase
{
public:
    explicit CSchNameTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CSchNameItem& filter, std::list<CSchNameItem>& rows);
    bool DeleteRecord(const CSchNameItem& filter);
    bool ModifyRecord(const CSchNameItem& key, const CSchNameItem& item);
    bool AddRecord(const CSchNameItem& item);
    bool AddRecord(std::list<CSchNameItem>& items);
};
