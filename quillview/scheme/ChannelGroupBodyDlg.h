// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHANGE_AND_DELETE_CAMERA_GROUP, shown as a plain page of its base.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "Lexa.h"

class ChannelGroupBodyDlg : public ModifyBodyViewBase
{
public:
    explicit ChannelGroupBodyDlg(QWidget* parent)
        : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_CAMERA_GROUP"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_DELETE_MP_GROUP"));
        setChildTitle(QString());
    }
};
