/*
 * Toggles a user's lock with no input field: the title names the coming action, and OK packs the
 * opposite of the stored state.
 */
#include "UserModifyLockUnlockDlg.h"

#include "UserDlgWidgets.h"

#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

using UiText::Text;

UserModifyLockUnlockDlg::UserModifyLockUnlockDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_LOCK_UNLOCK_ACCOUNT_S_S", "IDCS_LOCK_UNLOCK_ACCOUNT_ILLUSTRATE", GUARD_NOT_SUPER_ADMIN)
{
    m_pBodyWidget->setMinimumSize(1024, 89);
}

// A locked user gets the unlock text and an unlocked one the lock text, followed by the name from
// the base's list.
QStringList UserModifyLockUnlockDlg::TitleArgs(CUserNode* user) const
{
    return {Text(user->IsLock() ? "IDCS_UNLOCK" : "IDCS_LOCK"),
            UserModifyPageBase::TitleArgs(user).value(0)};
}

void UserModifyLockUnlockDlg::slot_Enter()
{
    SaveChange(
        [this](CConfigPack& pack, CUserNode* user) {
            // The flag is the new state, worked out from the user as found at OK: locked sends 0,
            // unlocked sends 1.
            TESSEL_LockUser(pack, m_dwUserID, user->IsLock() ? 0 : 1);
        },
        "IDCS_UPDATA_DATA");
}

void UserModifyLockUnlockDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    m_pOKBtn->setGeometry(600, 57, 90, 32);
    m_pCancelBtn->setGeometry(463, 57, 90, 32);
}
