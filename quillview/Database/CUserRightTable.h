// T_USER_RIGHT_INFO: the users' right masks by node.
#pragma once

#include "CTableBase.h"
#include "CUserRightItem.h"

class CUserRightTable : public CTableBase
{
public:
    explicit CUserRightTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    int QueryRecord(const CUserRightItem& filter, std::list<CUserRightItem>& rows);
    bool DeleteRecord(const CUserRightItem& filter);
    // Finds the row by USER_ID and NODE_ID; the item's mask is 0x3 afterwards.
    bool ModifyRecord(CUserRightItem& item);
    bool ModifyRecord(const CUserRightItem& key, const CUserRightItem& item);
    bool AddRecord(const CUserRightItem& item);
    bool AddRecord(std::list<CUserRightItem>& items);
};
