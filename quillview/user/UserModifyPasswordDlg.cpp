/*
 * Changes a password in two stages. slot_Enter copies the typed texts and sends them to a worker,
 * which verifies the current password and, if the new one was confirmed, prepares the pack.
 * FinishCheck reads the outcome from PasswordWork, shows a refusal or passes the pack to SavePack,
 * which checks user and permission again. The permission is thus asked after the worker is done,
 * not before it starts.
 */
#include "UserModifyPasswordDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "funcpage/CWorkerCall.h"
#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

using UiText::Text;

namespace {

const FormRow::Columns kColumns = {0, 305, 315, 180, 505, 250, 26, 30, -2};

} // namespace

UserModifyPasswordDlg::UserModifyPasswordDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_CHANG_PSW_S", "IDCS_CHANG_PSW_ILLUSTRATE",
                         GUARD_OWN_OR_MANAGER)
{
    m_pBodyWidget->setMinimumSize(1024, 192);
    m_pCurrentLabel = FormRow::Label("IDCS_CURRENT_PSW", m_pBodyWidget);
    m_pCurrentEdit = UserDlgWidgets::PasswordEdit("currentPasswordEdit", m_pBodyWidget);
    m_pNewLabel = FormRow::Label("IDCS_NEW_PSW", m_pBodyWidget);
    m_pNewEdit = UserDlgWidgets::PasswordEdit("newPasswordEdit", m_pBodyWidget);
    m_pHint = FormRow::Hint(Text("IDCS_PASSWORD_INFO").arg(UserDlgWidgets::MaxPasswordLength),
                            m_pBodyWidget);
    m_pConfirmLabel = FormRow::Label("IDCS_CONFIRM_PASSWORD", m_pBodyWidget);
    m_pConfirmEdit = UserDlgWidgets::PasswordEdit("confirmEdit", m_pBodyWidget);
}

bool UserModifyPasswordDlg::SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param)
{
    // 0 is replaced before the base sees it, so the stored id, title and permission check all
    // refer to the logged-in user.
    return UserModifyPageBase::SetExeParam(userId != 0 ? userId : UserAccountRules::LoginUserID(),
                                           param);
}

void UserModifyPasswordDlg::showEvent(QShowEvent* event)
{
    // Emptied on each show, so passwords typed on an earlier visit do not reappear.
    UserModifyPageBase::showEvent(event);
    m_pCurrentEdit->clear();
    m_pNewEdit->clear();
    m_pConfirmEdit->clear();
    m_pCurrentEdit->setFocus();
}

void UserModifyPasswordDlg::slot_Enter()
{
    // Everything the worker needs is copied here and captured by value, because widgets may be
    // used only on the GUI thread.
    const unsigned int userId = m_dwUserID;
    const QByteArray current = m_pCurrentEdit->text().toUtf8();
    const QByteArray fresh = m_pNewEdit->text().toUtf8();
    const bool confirmed = m_pNewEdit->text() == m_pConfirmEdit->text();
    ShowWaitWnd(Text("IDCS_UPDATA_DATA"));
    CWorkerCall::Run(
        this,
        [userId, current, fresh, confirmed] {
            PasswordWork work;
            // The store keeps only a salted hash: the typed password is checked against it.
            work.verified = WARDEN_VerifyPassword(userId, current.constData());
            // An unconfirmed password leaves the pack null, which is how FinishCheck recognises
            // that case.
            if (work.verified && confirmed) {
                work.pack = std::make_shared<CConfigPack>();
                TESSEL_ModifyUserPwd(*work.pack, userId, fresh.constData());
            }
            return work;
        },
        [this](const PasswordWork& work) { FinishCheck(work); });
}

void UserModifyPasswordDlg::FinishCheck(const PasswordWork& work)
{
    // Closed before any outcome, so neither an error box nor the save starts behind it.
    HiddenWaitWnd();
    // Tested first, because the pack is null here as well: with both a wrong current password and
    // a mismatch, only the wrong password is reported.
    if (!work.verified) {
        ShowError("IDCS_ORIGINAL_PSW_ERROR");
        return;
    }
    if (!work.pack) {
        ShowError("IDCS_PASSWORD_NOT_SAME");
        return;
    }
    SavePack(*work.pack, "IDCS_UPDATA_DATA");
}

void UserModifyPasswordDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    FormRow(m_pCurrentLabel, m_pCurrentEdit).Place(kColumns, 20);
    FormRow(m_pNewLabel, m_pNewEdit, m_pHint).Place(kColumns, 65);
    FormRow(m_pConfirmLabel, m_pConfirmEdit).Place(kColumns, 110);
    m_pOKBtn->setGeometry(570, 160, 90, 32);
    m_pCancelBtn->setGeometry(455, 160, 90, 32);
}
