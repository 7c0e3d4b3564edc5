// One row of T_USER_INFO (a local user) and its column mask. PWD holds what the user record
// carries: for local accounts the salted hash that the configuration-pack library makes.
#pragma once

#include "CSqlText.h"
#include "DatabaseRecords.h"

#include <QString>

template <class Item>
class CTableColumns;

class CUserInfoItem
{
public:
    enum : tuint32
    {
        MASK_USER_ID = 0x1,
        MASK_GROUP_ID = 0x2,
        MASK_NAME = 0x4,
        MASK_PWD = 0x8,
        MASK_USER_LEVEL = 0x10,
        MASK_TYPE = 0x20,
        MASK_MAC = 0x40,
        MASK_EMAIL = 0x80,
        MASK_TEL = 0x100,
        MASK_DESCRIPTION = 0x200,
        MASK_EMAP_SERVERS_ID = 0x400,
        MASK_ALARM_SERVERS_ID = 0x8000,
        MASK_MAC_LIMITED_FLAG = 0x10000,
        MASK_RIGHTS_CTRL_ENABLE_FLAG = 0x20000,
        MASK_LOCK_AND_UNLOCK_FLAG = 0x40000,
        // All fifteen columns, although the three flag bits lie outside it.
        MASK_ALL = 0xffff,
        MASK_KEY = MASK_USER_ID,
    };

    CUserInfoItem();
    CUserInfoItem(tuint32 userID, tuint32 groupID, const QString& name, const QString& pwd,
                  tuint8 userLevel, tuint8 type, const QString& mac, const QString& email,
                  const QString& tel, const QString& description, tuint32 emapServersID,
                  tuint32 alarmServersID, tuint8 macLimited, tuint8 rightsCtrlEnable,
                  tuint8 lockFlag);

    // MAC and the mask stay as they were: the record has no MAC text.
    CUserInfoItem& operator=(const CONFIGPACK_STRUCT::_user_info& record);
    operator CONFIGPACK_STRUCT::_user_info() const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CUserInfoItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwUserID;
    tuint32 m_dwGroupID;
    QString m_strName;
    QString m_strPwd;
    tuint8 m_byUserLevel;
    tuint8 m_byType;
    QString m_strMac;
    QString m_strEmail;
    QString m_strTel;
    QString m_strDescription;
    tuint32 m_dwEmapServersID;
    tuint32 m_dwAlarmServersID;
    tuint8 m_byMacLimited;
    tuint8 m_byRightsCtrlEnable;
    tuint8 m_byLockFlag;
    tuint32 m_dwMask;
};
