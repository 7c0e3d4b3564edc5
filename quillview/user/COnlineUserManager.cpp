#include "COnlineUserManager.h"

#include "CDatabaseManager.h"
#include "CUserInfoItem.h"
#include "Tessel.h"
#include "Warden.h"

unsigned int COnlineUserManager::UserLogin(const QString& name, const QString& password)
{
    // The login comes before the user store is loaded: the users are read from the database.
    CUserInfoItem user;
    const QByteArray typed = password.toUtf8();
    bool match;
    if (CDatabaseManager::GetInstance()->LoadOneUserInfo(name, user))
        match = TESSEL_VerifyUserPassword(typed.constData(), user.m_strPwd.toUtf8().constData());
    else
        match = WARDEN_VerifyPassword(0, typed.constData()); // the same cost, never a match
    const unsigned int id = match ? user.m_dwUserID : 0;
    if (id == 0)
        return 0;
    m_dwOnlineUserID = id;
    m_strOnlineName = name;
    return id;
}

bool COnlineUserManager::CheckUserPwd(unsigned int userId, const QString& password)
{
    return userId != 0 && WARDEN_VerifyPassword(userId, password.toUtf8().constData());
}

QString COnlineUserManager::UserLogout(unsigned int userId)
{
    if (userId == 0 || userId != m_dwOnlineUserID)
        return QString();
    m_dwOnlineUserID = 0;
    return m_strOnlineName;
}
