// Placeholder until the schemes subsystem lands: the page registered as CMDID_DELETE_SCHEDULE,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class ScheduleDeleteDlg : public TitleLineViewBase
{
public:
    explicit ScheduleDeleteDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DELETE_SCHEDULE"));
    }
};
