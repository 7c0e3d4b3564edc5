// Placeholder until the users subsystem lands: the page registered as CMDID_USER_RIGHT_DEFAULT,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserRightDefaultDlg : public TitleLineViewBase
{
public:
    explicit UserRightDefaultDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_RESTORE_DEFAULT_PERMISSION"));
    }
};
