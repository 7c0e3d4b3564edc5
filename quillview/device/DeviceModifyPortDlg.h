// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CHANGE_DEVICE_PORT, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeviceModifyPortDlg : public TitleLineViewBase
{
public:
    explicit DeviceModifyPortDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_DEVICE_PORT"));
    }
};
