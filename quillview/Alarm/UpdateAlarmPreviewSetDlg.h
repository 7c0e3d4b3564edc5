// Placeholder until the alarm subsystem lands: the page registered as CMDID_ALARM_PREVIEW_SETUP,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleViewBase.h"

#include "Lexa.h"

class UpdateAlarmPreviewSetDlg : public TitleViewBase
{
public:
    explicit UpdateAlarmPreviewSetDlg(QWidget* parent) : TitleViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANG_ALARM_PREVIEW_SETTINGS"));
    }
};
