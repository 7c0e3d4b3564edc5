// Placeholder until the users subsystem lands: the page registered as CMDID_DELETE_USER_ACCOUNT,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserDeleteDlg : public TitleLineViewBase
{
public:
    explicit UserDeleteDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DELETE_USER"));
    }
};
