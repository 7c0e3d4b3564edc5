// T_USER_INFO: the local users.
#pragma once

#include "CTableBase.h"
#include "CUserInfoColBinding.h"
#include "CUserInfoItem.h"

class CUserInfoTable : public CTableBase
{
public:
    explicit CUserInfoTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CUserInfoItem& filter, std::list<CUserInfoItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CUserInfoItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CUserInfoItem& filter, Each each)
    {
        return ReadRows<CUserInfoColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CUserInfoItem& filter);
    // Finds the row by USER_ID; the item's mask is 0x1 afterwards.
    bool ModifyRecord(CUserInfoItem& item);
    bool ModifyRecord(const CUserInfoItem& key, const CUserInfoItem& item);
    bool AddRecord(const CUserInfoItem& item);
    bool AddRecord(std::list<CUserInfoItem>& items);
};
