// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_MANUAL_TRIGGER_CMD_SETUP, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class SystemManualTriggerCmdDlg : public TitleLineViewBase
{
public:
    explicit SystemManualTriggerCmdDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_MANUALLY_TRIGGER_ALARM_OUT"));
    }
};
