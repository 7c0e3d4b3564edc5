// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

#include "Lexa.h"

class DeviceMonitorSpotPTZPresetSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
public:
    explicit DeviceMonitorSpotPTZPresetSetupDlg(QWidget* parent)
        : DeviceMonitorSpotConfigBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_PTZ_PRESET_POINT_SET"));
    }
};
