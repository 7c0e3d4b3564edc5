// Placeholder until the users subsystem lands: the page registered as
// CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserModifyDescriptDlg : public TitleLineViewBase
{
public:
    explicit UserModifyDescriptDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_ACCOUNT_DESCRIPTION"));
    }
};
