// The base of the pages that change one property of one user (name, telephone, description,
// e-mail, rights control, lock, password): the user id from the jump, the main title formatted
// with the user's state, and the save of one pack call through the page save cycle.
//
// Who may act is asked when the page opens and again at OK: a user allowed to manage
// accounts, and for the lock and rights-control pages never on the super administrator. A
// refusal shows IDCS_NO_ACCOUNT_PERMISSION and saves nothing. A user that is gone at opening
// leaves fields and title as they were; at OK it makes the page save nothing and stay; a
// change the user store no longer takes (fill appends nothing) takes the page back.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include <QStringList>

#include <functional>

class CConfigPack;
class CUserNode;

class UserModifyPageBase : public TitleLineViewBase
{
    Q_OBJECT
public:
    bool SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param) override;
    unsigned int GetUserID() const { return m_dwUserID; }

protected:
    enum Guard
    {
        // Any user, when the logged-in user may manage accounts.
        GUARD_ANY_USER,
        // As above, never the super administrator.
        GUARD_NOT_SUPER_ADMIN,
        // The logged-in user always; another user as GUARD_ANY_USER.
        GUARD_OWN_OR_MANAGER,
    };

    UserModifyPageBase(QWidget* parent, const char* titleId, const char* childTitleId,
                       Guard guard);

    // Fills the fields from the user being opened.
    virtual void LoadUser(CUserNode*) {}
    // The main title's arguments; the user's name unless overridden.
    virtual QStringList TitleArgs(CUserNode* user) const;

    // Whether the page may act on the user now; shows the refusal.
    bool MayAct(unsigned int userId);
    // At OK: re-checks, then commits one new pack filled by `fill` for the user with the wait
    // text (CFuncPageWorkLayerWidget::Commit); nothing is saved when the user is gone.
    void SaveChange(const std::function<void(CConfigPack&, CUserNode*)>& fill,
                    const char* waitTextId);
    // At OK, for a pack filled beforehand: the same re-checks, then the page saves a copy of it.
    void SavePack(const CConfigPack& pack, const char* waitTextId);
    void ShowError(const char* textId);

    unsigned int m_dwUserID;

private:
    // Saves a copy of a pack that is not empty through the save cycle.
    void Save(const CConfigPack& pack, const char* waitTextId);

    const char* m_szTitleId;
    Guard m_eGuard;
};
