// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_DEVICE_EMAIL_CONFIG, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "Lexa.h"

class DeviceEmailConfigDlg : public DeviceBaseDlg
{
public:
    explicit DeviceEmailConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVICE_EMAIL_SET"));
    }
};
