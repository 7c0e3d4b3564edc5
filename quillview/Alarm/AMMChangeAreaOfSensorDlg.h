// Placeholder until the alarm subsystem lands: the page registered as CMDID_CHANGE_AREA_OF_SENSOR,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class AMMChangeAreaOfSensorDlg : public TitleLineViewBase
{
public:
    explicit AMMChangeAreaOfSensorDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_AREA_OF_SENSOR"));
    }
};
