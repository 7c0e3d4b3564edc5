#include "CUserInfoItem.h"

#include "CFieldText.h"

#include <cstring>

CUserInfoItem::CUserInfoItem()
    : m_dwUserID(0), m_dwGroupID(0), m_byUserLevel(1), m_byType(1), m_dwEmapServersID(0),
      m_dwAlarmServersID(0), m_byMacLimited(0), m_byRightsCtrlEnable(0), m_byLockFlag(0),
      m_dwMask(MASK_ALL)
{
}

CUserInfoItem::CUserInfoItem(tuint32 userID, tuint32 groupID, const QString& name,
                             const QString& pwd, tuint8 userLevel, tuint8 type, const QString& mac,
                             const QString& email, const QString& tel, const QString& description,
                             tuint32 emapServersID, tuint32 alarmServersID, tuint8 macLimited,
                             tuint8 rightsCtrlEnable, tuint8 lockFlag)
    : m_dwUserID(userID), m_dwGroupID(groupID), m_strName(name), m_strPwd(pwd),
      m_byUserLevel(userLevel), m_byType(type), m_strMac(mac), m_strEmail(email), m_strTel(tel),
      m_strDescription(description), m_dwEmapServersID(emapServersID),
      m_dwAlarmServersID(alarmServersID), m_byMacLimited(macLimited),
      m_byRightsCtrlEnable(rightsCtrlEnable), m_byLockFlag(lockFlag), m_dwMask(MASK_ALL)
{
}

CUserInfoItem& CUserInfoItem::operator=(const CONFIGPACK_STRUCT::_user_info& record)
{
    m_dwUserID = static_cast<tuint32>(record.userID);
    m_dwGroupID = static_cast<tuint32>(record.groupID);
    m_strName = CFieldText::Read(record.name);
    m_strPwd = CFieldText::Read(record.password);
    m_byUserLevel = record.userLevel;
    m_byType = record.type;
    m_strEmail = CFieldText::Read(record.email);
    m_strTel = CFieldText::Read(record.tel);
    m_strDescription = CFieldText::Read(record.description);
    m_dwEmapServersID = static_cast<tuint32>(record.emapServerID);
    m_dwAlarmServersID = static_cast<tuint32>(record.alarmServerID);
    m_byMacLimited = record.macLimited;
    m_byRightsCtrlEnable = record.rightsCtrlEnable;
    m_byLockFlag = record.lockFlag;
    return *this;
}

CUserInfoItem::operator CONFIGPACK_STRUCT::_user_info() const
{
    CONFIGPACK_STRUCT::_user_info record;
    std::memset(&record, 0, sizeof(record));
    CFieldText::Write(record.name, m_strName);
    CFieldText::Write(record.password, m_strPwd);
    CFieldText::Write(record.email, m_strEmail);
    CFieldText::Write(record.tel, m_strTel);
    CFieldText::Write(record.description, m_strDescription);
    record.emapServerID = m_dwEmapServersID;
    record.alarmServerID = m_dwAlarmServersID;
    record.userID = m_dwUserID;
    record.groupID = m_dwGroupID;
    record.userLevel = m_byUserLevel;
    record.type = m_byType;
    record.rightsCtrlEnable = m_byRightsCtrlEnable;
    record.lockFlag = m_byLockFlag;
    record.macLimited = m_byMacLimited;
    return record;
}

CSqlText CUserInfoItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwUserID), group = CSqlText::Number(m_dwGroupID),
                   name = CSqlText::Text(m_strName), pwd = CSqlText::Text(m_strPwd),
                   level = CSqlText::Number(m_byUserLevel), type = CSqlText::Number(m_byType),
                   mac = CSqlText::Text(m_strMac), email = CSqlText::Text(m_strEmail),
                   tel = CSqlText::Text(m_strTel), desc = CSqlText::Text(m_strDescription),
                   emap = CSqlText::Number(m_dwEmapServersID),
                   alarm = CSqlText::Number(m_dwAlarmServersID),
                   macLimited = CSqlText::Number(m_byMacLimited),
                   rights = CSqlText::Number(m_byRightsCtrlEnable),
                   lock = CSqlText::Number(m_byLockFlag);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " USER_ID=? AND GROUP_ID=? AND NAME=? AND PWD=? AND USER_LEVEL=? AND TYPE=? AND MAC=? "
        "AND EMAIL=? AND TEL=? AND DESCRIPTION=? AND EMAP_SERVERS_ID=? AND ALARM_SERVERS_ID=? "
        "AND MAC_LIMITED_FLAG=? AND RIGHTS_CTRL_ENABLE_FLAG=? AND LOCK_AND_UNLOCK_FLAG=? ",
        {id, group, name, pwd, level, type, mac, email, tel, desc, emap, alarm, macLimited, rights,
         lock},
        {{MASK_USER_ID, " AND USER_ID=? ", id},
         {MASK_GROUP_ID, " AND GROUP_ID=? ", group},
         {MASK_NAME, " AND NAME=? ", name},
         {MASK_PWD, " AND PWD=? ", pwd},
         {MASK_USER_LEVEL, " AND USER_LEVEL=? ", level},
         {MASK_TYPE, " AND TYPE=? ", type},
         {MASK_MAC, " AND MAC=? ", mac},
         {MASK_EMAIL, " AND EMAIL=? ", email},
         {MASK_TEL, " AND TEL=? ", tel},
         {MASK_DESCRIPTION, " AND DESCRIPTION=? ", desc},
         {MASK_EMAP_SERVERS_ID, " AND EMAP_SERVERS_ID=? ", emap},
         {MASK_ALARM_SERVERS_ID, " AND ALARM_SERVERS_ID=? ", alarm},
         {MASK_MAC_LIMITED_FLAG, " AND MAC_LIMITED_FLAG=? ", macLimited},
         {MASK_RIGHTS_CTRL_ENABLE_FLAG, " AND RIGHTS_CTRL_ENABLE_FLAG=? ", rights},
         {MASK_LOCK_AND_UNLOCK_FLAG, " AND LOCK_AND_UNLOCK_FLAG=? ", lock}});
}

CSqlText CUserInfoItem::GetMaskUpdateString() const
{
    const QVariant group = CSqlText::Number(m_dwGroupID), name = CSqlText::Text(m_strName),
                   pwd = CSqlText::Text(m_strPwd), level = CSqlText::Number(m_byUserLevel),
                   type = CSqlText::Number(m_byType), mac = CSqlText::Text(m_strMac),
                   email = CSqlText::Text(m_strEmail), tel = CSqlText::Text(m_strTel),
                   desc = CSqlText::Text(m_strDescription),
                   emap = CSqlText::Number(m_dwEmapServersID),
                   alarm = CSqlText::Number(m_dwAlarmServersID),
                   macLimited = CSqlText::Number(m_byMacLimited),
                   rights = CSqlText::Number(m_byRightsCtrlEnable),
                   lock = CSqlText::Number(m_byLockFlag);
    return CSqlText::BuildSet(
        m_dwMask, MASK_ALL, " SET ",
        " GROUP_ID=?, NAME=?, PWD=?, USER_LEVEL=?, TYPE=?, MAC=?, EMAIL=?, TEL=?, DESCRIPTION=?, "
        "EMAP_SERVERS_ID=?, ALARM_SERVERS_ID=?, MAC_LIMITED_FLAG=?, RIGHTS_CTRL_ENABLE_FLAG=?, "
        "LOCK_AND_UNLOCK_FLAG=? ",
        {group, name, pwd, level, type, mac, email, tel, desc, emap, alarm, macLimited, rights,
         lock},
        {{MASK_GROUP_ID, " GROUP_ID=?, ", group},
         {MASK_NAME, " NAME=?, ", name},
         {MASK_PWD, " PWD=?, ", pwd},
         {MASK_USER_LEVEL, " USER_LEVEL=?, ", level},
         {MASK_TYPE, " TYPE=?, ", type},
         {MASK_MAC, " MAC=?, ", mac},
         {MASK_EMAIL, " EMAIL=?, ", email},
         {MASK_TEL, " TEL=?, ", tel},
         {MASK_DESCRIPTION, " DESCRIPTION=?, ", desc},
         {MASK_EMAP_SERVERS_ID, " EMAP_SERVERS_ID=?, ", emap},
         {MASK_ALARM_SERVERS_ID, " ALARM_SERVERS_ID=?, ", alarm},
         {MASK_MAC_LIMITED_FLAG, " MAC_LIMITED_FLAG=?, ", macLimited},
         {MASK_RIGHTS_CTRL_ENABLE_FLAG, " RIGHTS_CTRL_ENABLE_FLAG=?, ", rights},
         {MASK_LOCK_AND_UNLOCK_FLAG, " LOCK_AND_UNLOCK_FLAG=?, ", lock}},
        "修改记录内容不能为空!", "Database/TableItem");
}
