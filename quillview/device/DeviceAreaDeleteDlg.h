// Placeholder until the device management subsystem lands: the page registered as
// CMDID_DELETE_AREA, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeviceAreaDeleteDlg : public TitleLineViewBase
{
public:
    explicit DeviceAreaDeleteDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DELETE_AREA"));
    }
};
