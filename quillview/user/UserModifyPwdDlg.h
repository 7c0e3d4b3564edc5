// Placeholder until the users subsystem lands: the logged-in user's own password change (the
// form and the store update come with that subsystem).
#pragma once

#include "shell/CustomDialog.h"

class UserModifyPwdDlg : public CustomDialog
{
    Q_OBJECT
public:
    explicit UserModifyPwdDlg(QWidget* parent = nullptr);
};
