// T_USER_RIGHT_INFO: the users' right masks by node.
#pragma once

#include "CTableBase.h"
#include "CUserRightColBinding.h"
#include "CUserRightItem.h"

class CUserRightTable : public CTableBase
{
public:
    explicit CUserRightTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CUserRightItem& filter, std::list<CUserRightItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CUserRightItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CUserRightItem& filter, Each each)
    {
        return ReadRows<CUserRightColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CUserRightItem& filter);
    // Finds the row by USER_ID and NODE_ID; the item's mask is 0x3 afterwards.
    bool ModifyRecord(CUserRightItem& item);
    bool ModifyRecord(const CUserRightItem& key, const CUserRightItem& item);
    bool AddRecord(const CUserRightItem& item);
    bool AddRecord(std::list<CUserRightItem>& items);
};
