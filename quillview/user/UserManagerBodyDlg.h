// Placeholder until the users subsystem lands: the page registered as
// CMDID_CHANGE_AND_DELETE_USER_ACCOUNT, shown as a plain page of its base.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "Lexa.h"

class UserManagerBodyDlg : public ModifyBodyViewBase
{
public:
    explicit UserManagerBodyDlg(QWidget* parent)
        : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_USER_ACCOUNT"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_OR_DELETE_USER"));
        setChildTitle(QString());
    }
};
