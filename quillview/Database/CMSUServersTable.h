// T_STORAGE_SERVERS: the storage servers.
#pragma once

#include "CMSUServersItem.h"
#include "CTableBase.h"

class CMSUServersTable : public CTableBase
{
public:
    explicit CMSUServersTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CMSUServersItem& filter, std::list<CMSUServersItem>& rows);
    bool DeleteRecord(const CMSUServersItem& filter);
    // Writes the columns of the row's mask into the row of its id; the mask is 1 afterwards.
    bool ModifyRecord(CMSUServersItem& row);
    bool AddRecord(const CMSUServersItem& row);
};
