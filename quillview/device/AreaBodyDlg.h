// Placeholder until the device management subsystem lands: the page registered as
// CMDID_CHANGE_AND_DELETE_AREA, shown as a plain page of its base.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "Lexa.h"

class AreaBodyDlg : public ModifyBodyViewBase
{
public:
    explicit AreaBodyDlg(QWidget* parent)
        : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_MODIFY_DELETE_AREA"));
        setChildTitle(QString());
    }
};
