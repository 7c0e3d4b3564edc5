// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

#include "Lexa.h"

class DeviceMonitorSpotPTZProtocolSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
public:
    explicit DeviceMonitorSpotPTZProtocolSetupDlg(QWidget* parent)
        : DeviceMonitorSpotConfigBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_PTZ_PROTOCOL_SET"));
    }
};
