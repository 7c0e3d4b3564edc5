// Placeholder until the schemes subsystem lands: the page registered as CMDID_CHANGE_CAMERA_GROUP,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include "Lexa.h"

class ChangeChannelGroupDlg : public TaskBlackViewBase
{
public:
    explicit ChangeChannelGroupDlg(QWidget* parent)
        : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_CAMERA_GROUP"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_MP_GROUP"));
        setChildTitle(QString());
    }
};
