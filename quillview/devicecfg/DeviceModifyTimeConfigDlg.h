// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_DEVICE_TIME_CONFIG, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "Lexa.h"

class DeviceModifyTimeConfigDlg : public DeviceBaseDlg
{
public:
    explicit DeviceModifyTimeConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVICE_TIME_CONFIG"));
    }
};
