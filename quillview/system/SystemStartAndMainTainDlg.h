// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_AUTO_STARTUP_AND_LOGIN_SETUP, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleViewBase.h"

#include "Lexa.h"

class SystemStartAndMainTainDlg : public TitleViewBase
{
public:
    explicit SystemStartAndMainTainDlg(QWidget* parent) : TitleViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SET_AUTO_STARTUP_AND_LOGIN"));
    }
};
