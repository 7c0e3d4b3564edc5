// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHANGE_CAMERA_GROUP_NAME, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class ChangeChannelGroupNameDlg : public TitleLineViewBase
{
public:
    explicit ChangeChannelGroupNameDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_MP_NAME"));
    }
};
