/*
 * Plain C entry points that forward to the single CUserStore and keep no state of their own. The
 * password check is the one function with logic: it fetches the stored form, then compares outside
 * the store.
 */
#include "Warden.h"

#include "CConfigPack.h"
#include "CPasswordHash.h"
#include "CUserStore.h"

bool WARDEN_Initial(unsigned int nodeType)
{
    CUserStore::Instance().SetNodeType(nodeType);
    return true;
}

void WARDEN_Quit()
{
    CUserStore::Instance().Clear();
}

bool ONLINEWARDEN_SetVirtualIDLimits(unsigned int low, unsigned int high)
{
    return CUserStore::Instance().SetVirtualIDLimits(low, high);
}

void WARDEN_UpdateNodeInfo(CConfigPack* pack)
{
    if (pack != nullptr)
        CUserStore::Instance().Apply(*pack);
}

bool WARDEN_VerifyPassword(unsigned int userID, const char* password)
{
    // An unknown user gives an empty stored form, which costs the same and never matches.
    const std::string stored = CUserStore::Instance().GetStoredPassword(userID);
    // A null password is checked as the empty text, so the derivation still runs. For a user whose
    // password is empty this gives a match, and the null test below turns it into false.
    const bool match = CPasswordHash::Verify(password ? password : "", stored);
    return match && password != nullptr;
}

bool WARDEN_GetUserInfo(unsigned int userID, CONFIGPACK_STRUCT::_user_info& record)
{
    return CUserStore::Instance().GetRecord(userID, record);
}

void WARDEN_GetAllUserInfo(CConfigPack& pack)
{
    CUserStore::Instance().AppendAll(pack);
}

void WARDEN_AddUpdateObserver(CUpdateCfgPack_No_Operator* observer)
{
    CUserStore::Instance().AddObserver(observer);
}

void WARDEN_DelUpdateObserver(CUpdateCfgPack_No_Operator* observer)
{
    CUserStore::Instance().DelObserver(observer);
}
