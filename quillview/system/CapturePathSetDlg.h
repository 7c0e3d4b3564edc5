// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_SNAP_PIC_PATH_SETUP, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class CapturePathSetDlg : public TitleLineViewBase
{
public:
    explicit CapturePathSetDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SET_DEFAULT_PATH_OF_SNAP"));
    }
};
