/*
 * Hands the bulk user page its texts and TESSEL_DefaultUserRight as the change.
 */
#include "UserRightDefaultDlg.h"

#include "Tessel.h"

UserRightDefaultDlg::UserRightDefaultDlg(QWidget* parent)
    : UserBulkPageBase(parent, "IDCS_SURE_RESTORE_ACCOUNT_PERMISSION_S", "IDCS_SURE_RESTORE_ACCOUNT_PERMISSION_ILLUSTRATE", "IDCS_RESTORING_DEFAULE_PERMISSION", &TESSEL_DefaultUserRight, false)
{
}
