// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_MONITOR_SPOT_RECORD_SETUP, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

#include "Lexa.h"

class DeviceMonitorSpotRecordSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
public:
    explicit DeviceMonitorSpotRecordSetupDlg(QWidget* parent)
        : DeviceMonitorSpotConfigBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_MP_RECORD_SET"));
    }
};
