#include "LockMonitorDlg.h"

#include "CAppBasicConfig.h"
#include "COnlineUserManager.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "Lexa.h"

#include <QCloseEvent>
#include <QKeyEvent>

LockMonitorDlg::LockMonitorDlg(QWidget* parent)
    : CCredentialFormDlg("IDCS_LOCK", "IDCS_UNLOCK", false, parent)
{
    m_pPassword = AddField("IDCS_PASSWORD", true, QStringLiteral("passwordEdit"));
    connect(acceptButton(), &QluPushButton::clicked, this, &LockMonitorDlg::slot_login);
}

void LockMonitorDlg::slot_login()
{
    const unsigned int id = CAppBasicConfig::GetInstance()->GetCurrLoginUserID();
    if (!COnlineUserManager::GetInstance()->CheckUserPwd(id, m_pPassword->text())) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_UNLOCK_FAIL_PSW_WRONG"));
        return;
    }
    m_bUnlocked = true;
    accept();
}

void LockMonitorDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape must not unlock.
    if (event->key() == Qt::Key_Escape)
        return;
    CCredentialFormDlg::keyPressEvent(event);
}

void LockMonitorDlg::closeEvent(QCloseEvent* event)
{
    if (!m_bUnlocked)
        event->ignore();
}
