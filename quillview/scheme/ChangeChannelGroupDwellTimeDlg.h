// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHANGE_CAMERA_GROUP_DWELL_TIME, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class ChangeChannelGroupDwellTimeDlg : public TitleLineViewBase
{
public:
    explicit ChangeChannelGroupDwellTimeDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_MP_GROUP_DWELL_TIME"));
    }
};
