// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_DEVICE_OTHER_ALARM_CONFIG, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "Lexa.h"

class DeviceExceptionAlarmConfigDlg : public DeviceBaseDlg
{
public:
    explicit DeviceExceptionAlarmConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVICE_ABNORMAL_ALARM_CONFIG"));
    }
};
