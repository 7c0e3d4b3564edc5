// T_DISPATCH_SERVERS: the transfer servers and the client's own node.
#pragma once

#include "CMDUServersItem.h"
#include "CTableBase.h"

class CMDUServersTable : public CTableBase
{
public:
    explicit CMDUServersTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CMDUServersItem& filter, std::list<CMDUServersItem>& rows);
    bool DeleteRecord(const CMDUServersItem& filter);
    // Writes the columns of the row's mask into the row of its id; the mask is 1 afterwards.
    bool ModifyRecord(CMDUServersItem& row);
    bool AddRecord(const CMDUServersItem& row);
};
