#include "COnlineUserManager.h"

#include "Warden.h"

unsigned int COnlineUserManager::UserLogin(const QString& name, const QString& password)
{
    unsigned int id = 0;
    {
        CUserIterator users(name.toUtf8().constData());
        if (CUserNode* user = users.GetNext())
            id = user->GetID();
    }
    // One password check whether the name was found or not (id 0 never matches).
    if (!WARDEN_VerifyPassword(id, password.toUtf8().constData()) || id == 0)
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
