// Placeholder until the users subsystem lands: the users logged in through this client.
#pragma once

#include "CSingleton.h"

#include <QString>

class COnlineUserManager : public CSingleton<COnlineUserManager>
{
public:
    // The logged-in user's id, or 0 when the name and password do not match a user.
    unsigned int UserLogin(const QString& name, const QString& password);
    bool CheckUserPwd(unsigned int userId, const QString& password);
    QString UserLogout(unsigned int userId);

private:
    unsigned int m_dwOnlineUserID = 0;
    QString m_strOnlineName;
};
