// Placeholder until the alarm subsystem lands: the page registered as
// CMDID_CHANGE_ALARM_IN_SPOT_NAME, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class AMMRenameSensorDlg : public TitleLineViewBase
{
public:
    explicit AMMRenameSensorDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_NAME"));
    }
};
