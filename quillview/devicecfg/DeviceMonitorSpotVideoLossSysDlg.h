// What the client does when a channel loses its video: open a channel in the alarm preview,
// sound the alarm audio.
#pragma once

#include "DeviceMonitorSpotLocalLinkageDlg.h"

class DeviceMonitorSpotVideoLossSysDlg : public DeviceMonitorSpotLocalLinkageDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotVideoLossSysDlg(QWidget* parent);
};
