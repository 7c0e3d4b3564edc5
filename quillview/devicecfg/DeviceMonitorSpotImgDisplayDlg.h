// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_MONITOR_SPOT_IMG_DISPLAY, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

#include "Lexa.h"

class DeviceMonitorSpotImgDisplayDlg : public DeviceMonitorSpotConfigBaseDlg
{
public:
    explicit DeviceMonitorSpotImgDisplayDlg(QWidget* parent)
        : DeviceMonitorSpotConfigBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_MP_DISPLAY_SET"));
    }
};
