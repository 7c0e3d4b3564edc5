// What the client does on motion in a channel: show a channel on the big screen (alarm
// preview), sound the alarm audio. Record rules of the channel are left alone.
#pragma once

#include "DeviceMonitorSpotLocalLinkageDlg.h"

class DeviceMonitorSpotMotionAlarmSysDlg : public DeviceMonitorSpotLocalLinkageDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotMotionAlarmSysDlg(QWidget* parent);
};
