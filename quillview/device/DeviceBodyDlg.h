// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CHANGE_AND_DELETE_DEVICE, shown as a plain page of its base.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "Lexa.h"

class DeviceBodyDlg : public ModifyBodyViewBase
{
public:
    explicit DeviceBodyDlg(QWidget* parent)
        : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_DELETE_DEVICE"));
        setChildTitle(QString());
    }
};
