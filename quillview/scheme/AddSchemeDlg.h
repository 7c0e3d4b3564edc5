// Placeholder until the schemes subsystem lands: the page registered as CMDID_CREATE_CAMERA_SCHEME,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class AddSchemeDlg : public TitleLineViewBase
{
public:
    explicit AddSchemeDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_GROUP_DWELL_SCHEME"));
    }
};
