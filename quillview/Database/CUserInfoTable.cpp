#include "CUserInfoTable.h"

#include "CUserInfoColBinding.h"

CSqlText CUserInfoTable::SelectText(const CUserInfoItem& filter) const
{
    return CSqlText("SELECT * FROM T_USER_INFO ") + filter.GetMaskConditonString();
}

int CUserInfoTable::QueryRecord(const CUserInfoItem& filter, std::list<CUserInfoItem>& rows)
{
    return QueryRows<CUserInfoColBinding>(SelectText(filter), rows);
}

bool CUserInfoTable::DeleteRecord(const CUserInfoItem& filter)
{
    return DeleteRows("DELETE FROM T_USER_INFO ", filter);
}

bool CUserInfoTable::ModifyRecord(CUserInfoItem& item)
{
    return ModifyByKey("UPDATE T_USER_INFO ", item, item.m_dwMask,
                       static_cast<tuint32>(CUserInfoItem::MASK_KEY));
}

bool CUserInfoTable::ModifyRecord(const CUserInfoItem& key, const CUserInfoItem& item)
{
    return ModifyWhere("UPDATE T_USER_INFO ", key, item);
}

bool CUserInfoTable::AddRecord(const CUserInfoItem& item)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_USER_INFO (USER_ID, GROUP_ID, NAME, PWD, USER_LEVEL, TYPE, MAC, "
               "EMAIL, TEL, DESCRIPTION, EMAP_SERVERS_ID, ALARM_SERVERS_ID, MAC_LIMITED_FLAG, "
               "RIGHTS_CTRL_ENABLE_FLAG, LOCK_AND_UNLOCK_FLAG) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {CSqlText::Number(item.m_dwUserID), CSqlText::Number(item.m_dwGroupID),
                CSqlText::Text(item.m_strName), CSqlText::Text(item.m_strPwd),
                CSqlText::Number(item.m_byUserLevel), CSqlText::Number(item.m_byType),
                CSqlText::Text(item.m_strMac), CSqlText::Text(item.m_strEmail),
                CSqlText::Text(item.m_strTel), CSqlText::Text(item.m_strDescription),
                CSqlText::Number(item.m_dwEmapServersID), CSqlText::Number(item.m_dwAlarmServersID),
                CSqlText::Number(item.m_byMacLimited), CSqlText::Number(item.m_byRightsCtrlEnable),
                CSqlText::Number(item.m_byLockFlag)});
    return ExecuteSQL(sql) != 0;
}

bool CUserInfoTable::AddRecord(std::list<CUserInfoItem>& items)
{
    return AddEach(items, [this](const CUserInfoItem& item) { AddRecord(item); });
}
