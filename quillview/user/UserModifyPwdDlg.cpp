#include "UserModifyPwdDlg.h"

#include "Lexa.h"

UserModifyPwdDlg::UserModifyPwdDlg(QWidget* parent) : CustomDialog(parent)
{
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_PWD"));
    resize(420, 150);
}
