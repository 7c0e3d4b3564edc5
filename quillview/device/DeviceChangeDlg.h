// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CHANGE_DEVICE, shown as a plain page of its base.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include "Lexa.h"

class DeviceChangeDlg : public TaskBlackViewBase
{
public:
    explicit DeviceChangeDlg(QWidget* parent)
        : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_DEVICE"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_DEVICE_SET"));
        setChildTitle(QString());
    }
};
