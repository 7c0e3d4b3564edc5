// Placeholder until the users subsystem lands: the page registered as CMDID_CHANGE_USER_LOCK, shown
// as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserModifyLockUnlockDlg : public TitleLineViewBase
{
public:
    explicit UserModifyLockUnlockDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_LOCK_UNLOCK_ACCOUNT_ILLUSTRATE"));
    }
};
