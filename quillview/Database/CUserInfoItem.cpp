/*
 * Holds one user row and converts it between the item's members, the configuration record and SQL
 * texts with bound values. Columns() ties the members to their SQL names, and m_dwMask picks which
 * of them enter a WHERE or SET text. To change a row, fill the members and set the mask to the
 * columns meant; assigning a record does only the first of these.
 */
#include "CUserInfoItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

#include <cstring>

// Level and type start at 1, the other numbers at 0. With MASK_ALL a fresh item used as a filter
// compares all fifteen columns, so a caller that wants fewer has to set the mask.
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
    // Has to come before the writes: it zeroes the padding and whatever fields are not set below,
    // which would otherwise hold leftover stack bytes.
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

const CTableColumns<CUserInfoItem>& CUserInfoItem::Columns()
{
    using I = CUserInfoItem;
    // USER_ID is not assignable, so no SET text changes it. The positions jump from 12 to 14:
    // Insert() does not name the column between them, and the database fills it with its default.
    // The text sizes count the closing zero, so 18 keeps at most 17 bytes of MAC.
    static const CTableColumns<I> columns(
        "T_USER_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwUserID>("USER_ID", 1, MASK_USER_ID, false),
         NumberColumn<&I::m_dwGroupID>("GROUP_ID", 2, MASK_GROUP_ID),
         TextColumn<&I::m_strName, 64>("NAME", 3, MASK_NAME),
         TextColumn<&I::m_strPwd, 64>("PWD", 4, MASK_PWD),
         NumberColumn<&I::m_byUserLevel>("USER_LEVEL", 5, MASK_USER_LEVEL),
         NumberColumn<&I::m_byType>("TYPE", 6, MASK_TYPE),
         TextColumn<&I::m_strMac, 18>("MAC", 7, MASK_MAC),
         TextColumn<&I::m_strEmail, 64>("EMAIL", 8, MASK_EMAIL),
         TextColumn<&I::m_strTel, 16>("TEL", 9, MASK_TEL),
         TextColumn<&I::m_strDescription, 256>("DESCRIPTION", 10, MASK_DESCRIPTION),
         NumberColumn<&I::m_dwEmapServersID>("EMAP_SERVERS_ID", 11, MASK_EMAP_SERVERS_ID),
         NumberColumn<&I::m_dwAlarmServersID>("ALARM_SERVERS_ID", 12, MASK_ALARM_SERVERS_ID),
         NumberColumn<&I::m_byMacLimited>("MAC_LIMITED_FLAG", 14, MASK_MAC_LIMITED_FLAG),
         NumberColumn<&I::m_byRightsCtrlEnable>("RIGHTS_CTRL_ENABLE_FLAG", 15,
                                                MASK_RIGHTS_CTRL_ENABLE_FLAG),
         NumberColumn<&I::m_byLockFlag>("LOCK_AND_UNLOCK_FLAG", 16, MASK_LOCK_AND_UNLOCK_FLAG)});
    return columns;
}

CSqlText CUserInfoItem::GetMaskConditonString() const
{
    // Mask 0x5 gives " WHERE USER_ID=? AND NAME=?" with the id and the name bound in that order.
    return Columns().Where(*this, m_dwMask);
}

CSqlText CUserInfoItem::GetMaskUpdateString() const
{
    // MASK_ALL is recognised by equality, not by its bits. Mask 0xffff assigns fourteen columns
    // (all but USER_ID), but 0xffbf, the same without MASK_MAC, also drops the three flag columns,
    // whose bits lie above 0xffff. To leave out one column, combine the bits of the others:
    // 0x787bf chooses every column but MAC.
    return Columns().Set(*this, m_dwMask);
}
