// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHANGE_CAMERA_SCHEME_NAME, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class SchemeModifyNameDlg : public TitleLineViewBase
{
public:
    explicit SchemeModifyNameDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_GROUP_DWELL_SCHEME_NAME"));
    }
};
