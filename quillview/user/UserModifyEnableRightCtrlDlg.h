// Placeholder until the users subsystem lands: the page registered as
// CMDID_CHANGE_USER_ENABLE_RIGHT, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class UserModifyEnableRightCtrlDlg : public TitleLineViewBase
{
public:
    explicit UserModifyEnableRightCtrlDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_OPEN_OR_CLOSE_PERMISSION"));
    }
};
