// Placeholder until the users subsystem lands: the page registered as CMDID_CHANGE_USER_ACCOUNT,
// shown as a plain page of its base.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include "Lexa.h"

class ChangeUserDlg : public TaskBlackViewBase
{
public:
    explicit ChangeUserDlg(QWidget* parent)
        : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_USER_ACCOUNT"), parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANG_ACCOUNT_INFO"));
        setChildTitle(QString());
    }
};
