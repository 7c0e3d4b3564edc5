// Placeholder until the remote device configuration subsystem lands: the base of the pages that
// configure one channel of a device, a title page with a scrolling body.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class DeviceMonitorSpotConfigBaseDlg : public TitleLineViewBase
{
public:
    explicit DeviceMonitorSpotConfigBaseDlg(QWidget* parent) : TitleLineViewBase(parent, true) {}
};
