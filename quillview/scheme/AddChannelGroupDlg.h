// Placeholder until the schemes subsystem lands: the page registered as CMDID_CREATE_CAMERA_GROUP,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class AddChannelGroupDlg : public TitleLineViewBase
{
public:
    explicit AddChannelGroupDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_ADD_CHANNEL_GROUP"));
    }
};
