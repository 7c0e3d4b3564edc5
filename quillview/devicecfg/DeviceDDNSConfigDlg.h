// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_DEVICE_DDNS_CONFIG, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "Lexa.h"

class DeviceDDNSConfigDlg : public DeviceBaseDlg
{
public:
    explicit DeviceDDNSConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVICE_DDNS_SET"));
    }
};
