// Placeholder until the device management subsystem lands: the page registered as
// CMDID_DELETE_DEVICE, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeviceDeleteDlg : public TitleLineViewBase
{
public:
    explicit DeviceDeleteDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DELETE_DEVICE"));
    }
};
