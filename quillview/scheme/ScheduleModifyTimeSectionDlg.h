// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHANGE_SCHEDULE_TIMESECTION, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class ScheduleModifyTimeSectionDlg : public TitleLineViewBase
{
public:
    explicit ScheduleModifyTimeSectionDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_SCHEDULE_TIME"));
    }
};
