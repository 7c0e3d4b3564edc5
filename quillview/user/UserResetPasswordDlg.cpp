/*
 * Replaces a user's password with the configured one in two stages. slot_Enter checks the user,
 * reads the password and lets a worker build the pack; SaveReset checks the user again on the GUI
 * thread and saves.
 */
#include "UserResetPasswordDlg.h"

#include "UserAccountRules.h"

#include "config/CAppBasicConfig.h"
#include "funcpage/CWorkerCall.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "CSingleton.h"
#include "Tessel.h"

#include <QResizeEvent>

#include <array>

UserResetPasswordDlg::UserResetPasswordDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_RESET_ACCOUNT_PSW_S", "IDCS_RESET_ACCOUNT_PSW_ILLUSTRATE",
                         GUARD_ANY_USER)
{
    // The height ends at the buttons' lower edge: 57 + 32 = 89.
    m_pBodyWidget->setMinimumSize(1024, 89);
}

bool UserResetPasswordDlg::UserStillExists(bool stored)
{
    // With stored false the lookup is skipped and the error box follows directly, so a null pack
    // and a missing user get the same answer.
    if (stored && UserAccountRules::Exists(m_dwUserID))
        return true;
    ShowError("IDCS_PROMPT_USER_NOT_EXIST");
    return false;
}

void UserResetPasswordDlg::slot_Enter()
{
    // The existence test comes first, so MayAct is not asked about a user who is gone.
    if (!UserStillExists(true) || !MayAct(m_dwUserID))
        return;
    const unsigned int userId = m_dwUserID;
    // Read on the GUI thread (the ini file), wiped on the worker once hashed.
    auto password = std::make_shared<std::array<char, 64>>();
    // Both threads share this one buffer through the pointer, so the worker's fill overwrites the
    // very bytes read here and not a copy.
    CSingleton<CAppBasicConfig>::GetInstance()->GetResetPassword(password->data(),
                                                                 static_cast<int>(password->size()));
    ShowWaitWnd(UiText::Text("IDCS_UPDATA_DATA"));
    CWorkerCall::Run(
        this,
        [userId, password] {
            auto pack = std::make_shared<CConfigPack>();
            const bool filled = TESSEL_ModifyUserPwd(*pack, userId, password->data());
            password->fill('\0');
            // A pack that could not be filled is passed on as null, which SaveReset takes as a
            // refusal.
            return filled ? pack : std::shared_ptr<CConfigPack>();
        },
        [this](const std::shared_ptr<CConfigPack>& pack) { SaveReset(pack); });
}

void UserResetPasswordDlg::SaveReset(const std::shared_ptr<CConfigPack>& pack)
{
    // The wait box goes first, so that it does not stand over an error box.
    HiddenWaitWnd();
    // The store had let the user go while the hash was made, or has since.
    if (!UserStillExists(pack != nullptr))
        return;
    SavePack(*pack, "IDCS_UPDATA_DATA");
}

void UserResetPasswordDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    m_pOKBtn->setGeometry(600, 57, 90, 32);
    m_pCancelBtn->setGeometry(463, 57, 90, 32);
}
