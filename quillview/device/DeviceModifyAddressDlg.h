// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CHANGE_DEVICE_ADDRESS, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeviceModifyAddressDlg : public TitleLineViewBase
{
public:
    explicit DeviceModifyAddressDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_DEVICE_ADDRESS"));
    }
};
