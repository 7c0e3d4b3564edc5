// Placeholder until the users subsystem lands: the page registered as CMDID_CREATE_USER_ACCOUNT,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class AddUserDlg : public TitleLineViewBase
{
public:
    explicit AddUserDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_ACCOUNT"));
    }
};
