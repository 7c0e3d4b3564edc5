// Placeholder until the remote device configuration subsystem lands: the page registered as
// CMDID_DEVICE_ALARM_IN_CONFIG, shown as a plain page of its base.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "Lexa.h"

class DeviceAlarmInTriggerAndScheduleConfigDlg : public DeviceBaseDlg
{
public:
    explicit DeviceAlarmInTriggerAndScheduleConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVICE_ALARM_IN_CONFIG"));
    }
};
