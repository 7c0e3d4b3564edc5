// Placeholder until the users subsystem lands: the page registered as
// CMDID_CHANGE_USER_ACCOUNT_PWD, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserModifyPasswordDlg : public TitleLineViewBase
{
public:
    explicit UserModifyPasswordDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_ACCOUNT_PSW"));
    }
};
