// Placeholder until the alarm subsystem lands: the page registered as
// CMDID_SET_ALARM_IN_RELATE_ACTION, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class AMMSetAlarmInRelateActionDlg : public TitleLineViewBase
{
public:
    explicit AMMSetAlarmInRelateActionDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SET_ALARM_TRGGER"));
    }
};
