// Placeholder until the schemes subsystem lands: the page registered as CMDID_CREATE_SCHEDULE,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class ScheduleCreateDlg : public TitleLineViewBase
{
public:
    explicit ScheduleCreateDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_SCHEDULE"));
    }
};
