// Placeholder until the alarm subsystem lands: the page registered as CMDID_CHANGE_ALARM_IN_CONFIG,
// shown as a plain page of its base.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "Lexa.h"

class AMMAlarmInConfigDlg : public ModifyBodyViewBase
{
public:
    explicit AMMAlarmInConfigDlg(QWidget* parent)
        : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_ALARM_IN_CONFIG"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_VIEW_CHANGE_SENSOR_SET"));
        setChildTitle(QString());
    }
};
