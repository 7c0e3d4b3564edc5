// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME, shown as a plain page of its base.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "Lexa.h"

class SchemeBodyDlg : public ModifyBodyViewBase
{
public:
    explicit SchemeBodyDlg(QWidget* parent)
        : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_DELETE_GROUP_DWELL_TIME"));
        setChildTitle(QString());
    }
};
