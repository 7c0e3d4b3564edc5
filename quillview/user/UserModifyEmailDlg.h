// Placeholder until the users subsystem lands: the page registered as
// CMDID_CHANGE_USER_ACCOUNT_EMAIL, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserModifyEmailDlg : public TitleLineViewBase
{
public:
    explicit UserModifyEmailDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_ACCOUNT_EMAIL"));
    }
};
