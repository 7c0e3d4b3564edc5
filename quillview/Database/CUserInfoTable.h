// T_USER_INFO: the local users.
#pragma once

#include "CTableBase.h"
#include "CUserInfoItem.h"

class CUserInfoTable : public CTableBase
{
public:
    explicit CUserInfoTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CUserInfoItem& filter, std::list<CUserInfoItem>& rows);
    bool DeleteRecord(const CUserInfoItem& filter);
    // Finds the row by USER_ID; the item's mask is 0x1 afterwards.
    bool ModifyRecord(CUserInfoItem& item);
    bool ModifyRecord(const CUserInfoItem& key, const CUserInfoItem& item);
    bool AddRecord(const CUserInfoItem& item);
    bool AddRecord(std::list<CUserInfoItem>& items);
};
