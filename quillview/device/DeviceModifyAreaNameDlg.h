// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CHANGE_AREA_NAME, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeviceModifyAreaNameDlg : public TitleLineViewBase
{
public:
    explicit DeviceModifyAreaNameDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_AREA_NAME"));
    }
};
