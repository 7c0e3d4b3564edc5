// Placeholder until the schemes subsystem lands: the page registered as CMDID_CHANGE_CAMERA_SCHEME,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include "Lexa.h"

class SchemeChangeDlg : public TaskBlackViewBase
{
public:
    explicit SchemeChangeDlg(QWidget* parent)
        : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_CAMERA_SCHEME"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_GROUP_DWELL_SCHEME"));
        setChildTitle(QString());
    }
};
