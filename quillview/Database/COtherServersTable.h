// T_OTHER_SERVERS: alarm and other servers. The alarm trigger table T_ALARM_TRIGGER exists
// while an alarm server does: adding one creates it when missing, deleting one removes that
// server's triggers and drops the table with the last alarm server.
#pragma once

#include "COtherServersColBinding.h"
#include "COtherServersItem.h"
#include "CTableBase.h"

class COtherServersTable : public CTableBase
{
public:
    explicit COtherServersTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const COtherServersItem& filter, std::list<COtherServersItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const COtherServersItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const COtherServersItem& filter, Each each)
    {
        return ReadRows<COtherServersColBinding>(SelectText(filter), each);
    }
    // True whenever the row was deleted; for an item of node type 11 the trigger table is then
    // kept as said above (a failure there is logged and noted on the connection).
    bool DeleteRecord(const COtherServersItem& filter);
    // Writes the columns of the row's mask into the row of its id; the mask is 1 afterwards.
    // Never creates or drops the trigger table.
    bool ModifyRecord(COtherServersItem& row);
    // True whenever the row was inserted; for node type 11 the trigger table is then created
    // when missing.
    bool AddRecord(const COtherServersItem& row);
};
