/*
 * Toggles a user's rights control with no input field: the title names the coming action, and OK
 * packs the opposite of the stored state.
 */
#include "UserModifyEnableRightCtrlDlg.h"

#include "UserDlgWidgets.h"

#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

using UiText::Text;

UserModifyEnableRightCtrlDlg::UserModifyEnableRightCtrlDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_OPEN_CLOSE_ACCOUNT_PERMISSION_S_S", "IDCS_OPEN_CLOSE_ACCOUNT_PERMISSION_ILLUSTRATE", GUARD_NOT_SUPER_ADMIN)
{
    m_pBodyWidget->setMinimumSize(1024, 89);
}

// The first argument is the action, the reverse of the current state, and the second is the name
// taken from the base's list.
QStringList UserModifyEnableRightCtrlDlg::TitleArgs(CUserNode* user) const
{
    return {Text(user->IsEnableRightCtrl() ? "IDCS_CLOSE" : "IDCS_OPEN"),
            UserModifyPageBase::TitleArgs(user).value(0)};
}

void UserModifyEnableRightCtrlDlg::slot_Enter()
{
    SaveChange(
        [this](CConfigPack& pack, CUserNode* user) {
            // Read from the user SaveChange has just looked up, not remembered from opening: on
            // sends 0, off sends 1.
            TESSEL_EnableUserRightCtrl(pack, m_dwUserID, user->IsEnableRightCtrl() ? 0 : 1);
        },
        "IDCS_UPDATA_DATA");
}

void UserModifyEnableRightCtrlDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    m_pOKBtn->setGeometry(610, 57, 90, 32);
    m_pCancelBtn->setGeometry(463, 57, 90, 32);
}
