// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CHANGE_DEVICE_USERNAME, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeviceModifyUserNameDlg : public TitleLineViewBase
{
public:
    explicit DeviceModifyUserNameDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_DEVICE_USER_NAME"));
    }
};
