// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_SNAP_PIC_SETUP, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class SetCaptureDefaultNumberDlg : public TitleLineViewBase
{
public:
    explicit SetCaptureDefaultNumberDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SET_DEFAULT_NUMBER_OF_SNAP"));
    }
};
