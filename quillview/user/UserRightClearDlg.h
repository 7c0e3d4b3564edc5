// Placeholder until the users subsystem lands: the page registered as CMDID_USER_RIGHT_CLEAR, shown
// as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserRightClearDlg : public TitleLineViewBase
{
public:
    explicit UserRightClearDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CLEAR_ACCOUNT_PERMISSION"));
    }
};
