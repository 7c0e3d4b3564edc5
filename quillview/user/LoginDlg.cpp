#include "LoginDlg.h"

#include "CAppBasicConfig.h"
#include "COnlineUserManager.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "Lexa.h"

LoginDlg::LoginDlg(QWidget* parent) : CCredentialFormDlg("IDCS_LOGIN", "IDCS_LOGIN", true, parent)
{
    m_pName = AddField("IDCS_USER_NAME", false, QStringLiteral("userNameEdit"));
    m_pPassword = AddField("IDCS_PASSWORD", true, QStringLiteral("passwordEdit"));
    connect(acceptButton(), &QluPushButton::clicked, this, &LoginDlg::slot_login);
}

void LoginDlg::slot_login()
{
    const unsigned int id =
        COnlineUserManager::GetInstance()->UserLogin(m_pName->text(), m_pPassword->text());
    if (id == 0) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_LOGIN_FAIL_REASON_U_P_ERROR"),
                               this);
        return;
    }
    CAppBasicConfig::GetInstance()->SetCurrLoginUserID(id);
    accept();
}
