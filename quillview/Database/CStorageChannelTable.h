// T_STORAGE_CHANNEL: which channel a storage server records, and into which partition.
#pragma once

#include "CStorageChannelColBinding.h"
#include "CStorageChannelItem.h"
#include "CTableBase.h"

class CStorageChannelTable : public CTableBase
{
public:
    explicit CStorageChannelTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CStorageChannelItem& filter, std::list<CStorageChannelItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CStorageChannelItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CStorageChannelItem& filter, Each each)
    {
        return ReadRows<CStorageChannelColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CStorageChannelItem& filter);
    // Rows are never changed: runs nothing and returns false.
    bool ModifyRecord(CStorageChannelItem& row);
    bool AddRecord(const CStorageChannelItem& row);
};
