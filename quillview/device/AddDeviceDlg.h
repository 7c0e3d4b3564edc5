// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CREATE_DEVICE, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class AddDeviceDlg : public TitleLineViewBase
{
public:
    explicit AddDeviceDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_DEVICE"));
    }
};
