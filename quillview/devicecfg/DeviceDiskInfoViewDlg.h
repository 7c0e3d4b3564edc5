// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_DEVICE_DISK_MANAGE, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "Lexa.h"

class DeviceDiskInfoViewDlg : public DeviceBaseDlg
{
public:
    explicit DeviceDiskInfoViewDlg(QWidget* parent) : DeviceBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVICE_DISK_MANAGEMENT"));
    }
};
