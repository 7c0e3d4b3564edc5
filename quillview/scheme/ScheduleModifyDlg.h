// Placeholder until the schemes subsystem lands: the page registered as CMDID_CHANGE_SCHEDULE,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include "Lexa.h"

class ScheduleModifyDlg : public TaskBlackViewBase
{
public:
    explicit ScheduleModifyDlg(QWidget* parent)
        : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_SCHEDULE"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_SCHEDULE"));
        setChildTitle(QString());
    }
};
