// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_SYSTEM_BASIC_SETUP, shown as a plain page of its base.
#pragma once

#include "funcpage/TaskViewBase.h"

class SystemConfigBodyDlg : public TaskViewBase
{
public:
    explicit SystemConfigBodyDlg(QWidget* parent)
        : TaskViewBase(QStringLiteral("CMDID_SYSTEM_BASIC_SETUP"),
                       QStringLiteral(":/skin/funcPaneView.png"), parent)
    {
    }
};
