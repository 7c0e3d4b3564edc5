// T_STORAGE_CHANNEL: which channel a storage server records, and into which partition.
#pragma once

#include "CStorageChannelItem.h"
#include "CTableBase.h"

class CStorageChannelTable : public CTableBase
{
public:
    explicit CStorageChannelTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CStorageChannelItem& filter, std::list<CStorageChannelItem>& rows);
    bool DeleteRecord(const CStorageChannelItem& filter);
    // Rows are never changed: runs nothing and returns false.
    bool ModifyRecord(CStorageChannelItem& row);
    bool AddRecord(const CStorageChannelItem& row);
};
