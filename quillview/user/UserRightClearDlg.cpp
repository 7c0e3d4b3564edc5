/*
 * Hands the bulk user page its texts and TESSEL_ClearUserRight as the change.
 */
#include "UserRightClearDlg.h"

#include "Tessel.h"

UserRightClearDlg::UserRightClearDlg(QWidget* parent)
    : UserBulkPageBase(parent, "IDCS_SURE_CLEAR_ACCOUNT_PREMISSION_S", "IDCS_SURE_CLEAR_ACCOUNT_PREMISSION_ILLUSTRATE", "IDCS_CLEARING_ACCOUNT_PERMISSION", &TESSEL_ClearUserRight, false)
{
}
