// Placeholder until the schemes subsystem lands: the page registered as CMDID_DELETE_CAMERA_GROUP,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeleteChannelGroupDlg : public TitleLineViewBase
{
public:
    explicit DeleteChannelGroupDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DELETE_MP_GROUP"));
    }
};
