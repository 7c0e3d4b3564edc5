// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_DEVICE_USERS_MANAGE, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "Lexa.h"

class DeviceUserManageDlg : public DeviceBaseDlg
{
public:
    explicit DeviceUserManageDlg(QWidget* parent) : DeviceBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVICE_USER_INFO_MANAMGEMENT"));
    }
};
