// T_VERSION_INFO: the system's identification, written once at the first run.
#pragma once

#include "CTableBase.h"
#include "CUlmoSysInfoItem.h"

class CUlmoSysInfoTable : public CTableBase
{
public:
    explicit CUlmoSysInfoTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CUlmoSysInfoItem& filter, std::list<CUlmoSysInfoItem>& rows);
    bool DeleteRecord(const CUlmoSysInfoItem& filter);
    // The row has no SET text: both forms run nothing and return false.
    bool ModifyRecord(CUlmoSysInfoItem& row);
    bool ModifyRecord(const CUlmoSysInfoItem& key, const CUlmoSysInfoItem& values);
    // Writes all five columns whatever the mask.
    bool AddRecord(const CUlmoSysInfoItem& row);
};
