/*
 * Carries the shared course of the single-property pages. SetExeParam stores the id, looks the
 * user up, asks MayAct and only then lets the derived page fill its fields and title. At OK the
 * derived page calls SaveChange with a function that fills a pack, or SavePack with a finished
 * one; both look the user up again by the stored id and repeat the permission check before
 * committing.
 */
#include "UserModifyPageBase.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "Warden.h"

using UiText::Text;

UserModifyPageBase::UserModifyPageBase(QWidget* parent, const char* titleId,
                                       const char* childTitleId, Guard guard)
    : TitleLineViewBase(parent, true), m_dwUserID(0), m_szTitleId(titleId), m_eGuard(guard)
{
    setMainTitle(UserDlgWidgets::UnfilledTitle(titleId));
    setChildTitle(Text(childTitleId));
}

QStringList UserModifyPageBase::TitleArgs(CUserNode* user) const
{
    char name[128] = {};
    user->GetAccountName(name, sizeof(name));
    return {QString::fromUtf8(name)};
}

void UserModifyPageBase::ShowError(const char* textId)
{
    Vyre_MessageBox::Error(Text(textId), this);
}

// The guards adjust the manager right in turn: a non-manager opening its own account is raised to
// allowed under GUARD_OWN_OR_MANAGER, while a manager opening the super administrator is lowered
// to refused under GUARD_NOT_SUPER_ADMIN.
bool UserModifyPageBase::MayAct(unsigned int userId)
{
    bool allowed = UserAccountRules::MayManageAccounts();
    if (m_eGuard == GUARD_OWN_OR_MANAGER && userId == UserAccountRules::LoginUserID())
        allowed = true;
    if (m_eGuard == GUARD_NOT_SUPER_ADMIN && UserAccountRules::IsSuperAdmin(userId))
        allowed = false;
    if (!allowed)
        ShowError("IDCS_NO_ACCOUNT_PERMISSION");
    return allowed;
}

bool UserModifyPageBase::SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(userId, param);
    // Set before the checks, so a refused or missing user still replaces the former id and a later
    // OK cannot act on the previous user.
    m_dwUserID = userId;
    CUserIterator users(userId);
    CUserNode* user = users.GetNext();
    if (!user)
        return true;
    if (!MayAct(userId)) {
        // Nothing of the user is shown, and OK asks again.
        setMainTitle(UserDlgWidgets::UnfilledTitle(m_szTitleId));
        return true;
    }
    LoadUser(user);
    // All arguments in one go: a name holding "%2" stays as it is.
    const QStringList args = TitleArgs(user);
    const QString format = Text(m_szTitleId);
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    setMainTitle(args.size() >= 2 ? format.arg(args.at(0), args.at(1)) : format.arg(args.value(0)));
    return true;
}

void UserModifyPageBase::SaveChange(const std::function<void(CConfigPack&, CUserNode*)>& fill,
                                    const char* waitTextId)
{
    CUserIterator users(m_dwUserID);
    CUserNode* user = users.GetNext();
    if (!user || !MayAct(m_dwUserID))
        return;
    // A change that appends nothing keeps the page where it is.
    Commit(waitTextId, [&](CConfigPack& pack) {
        fill(pack, user);
        return pack.GetBlockBufLen() != 0;
    });
}

void UserModifyPageBase::SavePack(const CConfigPack& pack, const char* waitTextId)
{
    {
        // The inner scope ends the iterator before the commit starts.
        CUserIterator users(m_dwUserID);
        if (!users.GetNext() || !MayAct(m_dwUserID))
            return;
    }
    CommitPack(waitTextId, pack);
}
