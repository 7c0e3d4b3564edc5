/*
 * Passes the configured login id through the node-right check, trying the cheapest test first.
 * Each failed test yields 0, so callers need only compare the result with 0 before they send a
 * notice.
 */
#include "CAlarmUserCheck.h"

#include "config/CAppBasicConfig.h"

#include "CSingleton.h"
#include "Warden.h"

unsigned int CAlarmUserCheck::LoggedInUser()
{
    return CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
}

unsigned int CAlarmUserCheck::NotifiableUser(unsigned int channelId)
{
    const unsigned int userId = LoggedInUser();
    if (userId == 0)
        return 0;
    CUserIterator users(userId);
    if (!users.HasUser())
        return 0;
    const CUserNode* user = users.GetNext();
    if (user == nullptr || user->IsLock() || !user->HasNodeRight(channelId))
        return 0;
    return userId;
}
