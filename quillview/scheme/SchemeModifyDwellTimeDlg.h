// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHNAGE_CAMERA_SCHEME_DWELL_TIME, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class SchemeModifyDwellTimeDlg : public TitleLineViewBase
{
public:
    explicit SchemeModifyDwellTimeDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_GROUP_DWELL_SCHEME_TIME"));
    }
};
