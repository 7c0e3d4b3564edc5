#include "UserModifyPasswordDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "funcpage/CWorkerCall.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

UserModifyPasswordDlg::UserModifyPasswordDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_CHANG_PSW_S", "IDCS_CHANG_PSW_ILLUSTRATE",
                         GUARD_OWN_OR_MANAGER)
{
    m_pBodyWidget->setMinimumSize(1024, 192);
    m_pCurrentLabel = UserDlgWidgets::FieldLabel("IDCS_CURRENT_PSW", m_pBodyWidget);
    m_pCurrentEdit = UserDlgWidgets::PasswordEdit("currentPasswordEdit", m_pBodyWidget);
    m_pNewLabel = UserDlgWidgets::FieldLabel("IDCS_NEW_PSW", m_pBodyWidget);
    m_pNewEdit = UserDlgWidgets::PasswordEdit("newPasswordEdit", m_pBodyWidget);
    m_pHint = new QluLabel(
        UserDlgWidgets::Text("IDCS_PASSWORD_INFO").arg(UserDlgWidgets::MaxPasswordLength),
        m_pBodyWidget);
    m_pConfirmLabel = UserDlgWidgets::FieldLabel("IDCS_CONFIRM_PASSWORD", m_pBodyWidget);
    m_pConfirmEdit = UserDlgWidgets::PasswordEdit("confirmEdit", m_pBodyWidget);
}

bool UserModifyPasswordDlg::SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param)
{
    return UserModifyPageBase::SetExeParam(userId != 0 ? userId : UserAccountRules::LoginUserID(),
                                           param);
}

void UserModifyPasswordDlg::showEvent(QShowEvent* event)
{
    UserModifyPageBase::showEvent(event);
    m_pCurrentEdit->clear();
    m_pNewEdit->clear();
    m_pConfirmEdit->clear();
    m_pCurrentEdit->setFocus();
}

void UserModifyPasswordDlg::slot_Enter()
{
    const unsigned int userId = m_dwUserID;
    const QByteArray current = m_pCurrentEdit->text().toUtf8();
    const QByteArray fresh = m_pNewEdit->text().toUtf8();
    const bool confirmed = m_pNewEdit->text() == m_pConfirmEdit->text();
    ShowWaitWnd(UserDlgWidgets::Text("IDCS_UPDATA_DATA"));
    CWorkerCall::Run(
        this,
        [userId, current, fresh, confirmed] {
            PasswordWork work;
            // The store keeps only a salted hash: the typed password is checked against it.
            work.verified = WARDEN_VerifyPassword(userId, current.constData());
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
    HiddenWaitWnd();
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
    m_pCurrentLabel->setGeometry(0, 18, 305, 30);
    m_pCurrentEdit->setGeometry(315, 20, 180, 26);
    m_pNewLabel->setGeometry(0, 63, 305, 30);
    m_pNewEdit->setGeometry(315, 65, 180, 26);
    m_pHint->setGeometry(505, 63, 250, 30);
    m_pConfirmLabel->setGeometry(0, 108, 305, 30);
    m_pConfirmEdit->setGeometry(315, 110, 180, 26);
    m_pOKBtn->setGeometry(570, 160, 90, 32);
    m_pCancelBtn->setGeometry(455, 160, 90, 32);
}
