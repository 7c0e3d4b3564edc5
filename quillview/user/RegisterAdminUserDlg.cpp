#include "RegisterAdminUserDlg.h"

#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "Lexa.h"

RegisterAdminUserDlg::RegisterAdminUserDlg(QWidget* parent)
    : CCredentialFormDlg("IDCS_REGISTER_SUPER_USER", "IDCS_REGISTER", true, parent)
{
    m_pName = AddField("IDCS_USER_NAME", false, QStringLiteral("userNameEdit"));
    m_pPassword = AddField("IDCS_PASSWORD", true, QStringLiteral("passwordEdit"));
    m_pConfirm = AddField("IDCS_CONFIRM_PASSWORD", true, QStringLiteral("confirmEdit"));
    connect(acceptButton(), &QluPushButton::clicked, this, &RegisterAdminUserDlg::slot_register);
}

void RegisterAdminUserDlg::slot_register()
{
    if (m_pName->text().isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_LOGIN_INVALID_USER"), this);
        return;
    }
    if (m_pConfirm->text() != m_pPassword->text()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PASSWORD_NOT_SAME"), this);
        return;
    }
    m_strUserName = m_pName->text();
    m_strPassword = m_pPassword->text();
    accept();
}
