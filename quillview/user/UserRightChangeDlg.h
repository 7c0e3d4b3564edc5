// Placeholder until the users subsystem lands: the page registered as CMDID_USER_RIGHT_SETUP, shown
// as a plain page of its base.
#pragma once

#include "funcpage/TitleViewBase.h"

#include "Lexa.h"

class UserRightChangeDlg : public TitleViewBase
{
public:
    explicit UserRightChangeDlg(QWidget* parent) : TitleViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SET_ACCOUNT_PERMISSION"));
    }
};
