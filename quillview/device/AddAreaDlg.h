// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CREATE_AREA, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class AddAreaDlg : public TitleLineViewBase
{
public:
    explicit AddAreaDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_ADD_AREA"));
    }
};
