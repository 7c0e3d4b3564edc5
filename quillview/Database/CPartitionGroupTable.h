// T_PARTITION_GROUP_INFO: the partition groups of the storage servers.
#pragma once

#include "CPartitionGroupColBinding.h"
#include "CPartitionGroupItem.h"
#include "CTableBase.h"

class CPartitionGroupTable : public CTableBase
{
public:
    explicit CPartitionGroupTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CPartitionGroupItem& condition, std::list<CPartitionGroupItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CPartitionGroupItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CPartitionGroupItem& filter, Each each)
    {
        return ReadRows<CPartitionGroupColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CPartitionGroupItem& condition);
    bool ModifyRecord(const CPartitionGroupItem& condition, const CPartitionGroupItem& newValues);
    // One insert per item in order (none for count < 1); a failed one is reported and the next
    // runs. Always true.
    bool AddRecord(const CPartitionGroupItem* items, int count);
};
