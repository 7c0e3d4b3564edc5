// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_DEVICE_LOOKUP_LOG, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "Lexa.h"

class DeviceViewLogDlg : public DeviceBaseDlg
{
public:
    explicit DeviceViewLogDlg(QWidget* parent) : DeviceBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_VIEW_DEVICE_LOG"));
    }
};
