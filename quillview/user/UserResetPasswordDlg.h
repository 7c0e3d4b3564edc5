// Placeholder until the users subsystem lands: the page registered as CMDID_RESET_USER_ACCOUNT_PWD,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserResetPasswordDlg : public TitleLineViewBase
{
public:
    explicit UserResetPasswordDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_RESET_ACCOUNT_PSW"));
    }
};
