// T_DISPATCH_SERVERS: the transfer servers and the client's own node.
#pragma once

#include "CMDUServersColBinding.h"
#include "CMDUServersItem.h"
#include "CTableBase.h"

class CMDUServersTable : public CTableBase
{
public:
    explicit CMDUServersTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CMDUServersItem& filter, std::list<CMDUServersItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CMDUServersItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CMDUServersItem& filter, Each each)
    {
        return ReadRows<CMDUServersColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CMDUServersItem& filter);
    // Writes the columns of the row's mask into the row of its id; the mask is 1 afterwards.
    bool ModifyRecord(CMDUServersItem& row);
    bool AddRecord(const CMDUServersItem& row);
};
