/*
 * Sets up the bulk page with TESSEL_DeleteUser as its pack call.
 */
#include "UserDeleteDlg.h"

#include "Tessel.h"

UserDeleteDlg::UserDeleteDlg(QWidget* parent)
    : UserBulkPageBase(parent, "IDCS_DELETE_USER_S", "IDCS_DELETE_USER_ILLUSTRATE", "IDCS_DELETING_USER_INFO", &TESSEL_DeleteUser, true)
{
}
