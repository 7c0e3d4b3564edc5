// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHANGE_AND_DELETE_SCHEDULE, shown as a plain page of its base.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "Lexa.h"

class ScheduleAddModifyDeleteDlg : public ModifyBodyViewBase
{
public:
    explicit ScheduleAddModifyDeleteDlg(QWidget* parent)
        : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_SCHEDULE"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_DELETE_SCHEDULE"));
        setChildTitle(QString());
    }
};
