// Placeholder until the schemes subsystem lands: the page registered as CMDID_DELETE_CAMERA_SCHEME,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class SchemeDeleteDlg : public TitleLineViewBase
{
public:
    explicit SchemeDeleteDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DELETE_GROUP_DWELL_SCHEME"));
    }
};
