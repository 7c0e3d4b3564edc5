// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_MONITOR_SPOT_VIDEO_LOSS, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

#include "Lexa.h"

class DeviceMonitorSpotVideoLossDlg : public DeviceMonitorSpotConfigBaseDlg
{
public:
    explicit DeviceMonitorSpotVideoLossDlg(QWidget* parent) : DeviceMonitorSpotConfigBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_MP_VIDEO_LOSS"));
    }
};
