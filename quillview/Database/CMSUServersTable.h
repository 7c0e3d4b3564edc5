// T_STORAGE_SERVERS: the storage servers.
#pragma once

#include "CMSUServersColBinding.h"
#include "CMSUServersItem.h"
#include "CTableBase.h"

class CMSUServersTable : public CTableBase
{
public:
    explicit CMSUServersTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CMSUServersItem& filter, std::list<CMSUServersItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CMSUServersItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CMSUServersItem& filter, Each each)
    {
        return ReadRows<CMSUServersColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CMSUServersItem& filter);
    // Writes the columns of the row's mask into the row of its id; the mask is 1 afterwards.
    bool ModifyRecord(CMSUServersItem& row);
    bool AddRecord(const CMSUServersItem& row);
};
