// Placeholder until the remote device configuration subsystem lands: the base of the pages that
// configure one whole device, a title page with a scrolling body.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class DeviceBaseDlg : public TitleLineViewBase
{
public:
    explicit DeviceBaseDlg(QWidget* parent) : TitleLineViewBase(parent, true) {}
};
