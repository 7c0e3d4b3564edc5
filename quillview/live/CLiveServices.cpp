/*
 * Checks rights through the user store, refusing when no user is logged in or found, and supplies
 * the shared default object.
 */
#include "CLiveServices.h"

#include "CUserIterator.h"
#include "CUserNode.h"

bool CLiveServices::CheckLoginUserRight(unsigned int nodeId, unsigned long long mask)
{
    const unsigned int user = GetCurrLoginUserID();
    if (user == 0)
        return false;
    CUserIterator it(user);
    CUserNode* node = it.HasUser() ? it.GetNext() : nullptr;
    return node && node->CheckNodeRight(nodeId, mask);
}

// Only the digits are upper-cased: code 26 gives 0x0000001A.
QString CLiveServices::GetErrorCodeString(unsigned int code)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0')).toUpper();
}

CLiveServices* CLiveServices::Defaults()
{
    static CLiveServices defaults;
    return &defaults;
}
