#include "LockMonitorDlg.h"

#include "CAppBasicConfig.h"
#include "COnlineUserManager.h"
#include "UserDlgWidgets.h"

#include "funcpage/CWorkerCall.h"
#include "funcpage/WaitBoxKeyKeeper.h"
#include "widgets/QluButton.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <CSingleton.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>

using UiText::Text;

using W = UserDlgWidgets;

LockMonitorDlg::LockMonitorDlg(QWidget* parent)
    : CustomDialog(parent)
    , m_Rows(this, false)
    , m_pWaitBox(nullptr)
{
    m_pSeparator = W::Separator(this);
    m_pLogin = W::Button("IDCS_LOGIN", "loginButton", this, true);
    closeButton()->hide();
    m_Rows.Name()->addItem(
        W::AccountName(CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID()));

    resize(420, 235);
    setTitle(Text("IDCS_LOGIN"));
    m_Rows.Password()->setFocus();
    connect(m_pLogin, &QluPushButton::clicked, this, &LockMonitorDlg::slot_login);
    // The password typed at once after the question that locks goes to its field, before the
    // window manager has given the dialog the keyboard.
    WaitBoxKeyKeeper::SendTypingTo(this);
}

void LockMonitorDlg::slot_login()
{
    QluLineEdit* field = m_Rows.Password();
    COnlineUserManager* users = CSingleton<COnlineUserManager>::GetInstance();
    CPasswordRetryDelay& delay = users->GetRetryDelay(COnlineUserManager::ATTEMPT_UNLOCK);
    // The field empty (a Return meant for the question that locked, pressed twice) is tried
    // quietly: it unlocks for a user whose password is empty, and is otherwise no attempt, with
    // no wait box, no message and no failure counted; the field keeps the keyboard.
    const bool quiet = field->text().isEmpty();
    if (quiet) {
        field->setFocus();
        if (delay.RemainingMs() > 0)
            return;
    } else if (!W::MayTryPassword(delay, nullptr)) {
        return;
    }
    const unsigned int userId = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    const QString password = field->text();
    if (!quiet)
        W::ShowWaitBox(m_pWaitBox, this, Text("IDCS_LOGIN_THE_SYSTEM"));
    CWorkerCall::Run(
        this, [users, userId, password] { return users->CheckUserPwd(userId, password); },
        [this, field, quiet](bool right) {
            // A quiet check shows no wait box, and leaves that of an attempt made meanwhile.
            if (!quiet)
                m_pWaitBox->hide();
            CPasswordRetryDelay& delay = CSingleton<COnlineUserManager>::GetInstance()->GetRetryDelay(
                COnlineUserManager::ATTEMPT_UNLOCK);
            if (right) {
                delay.Succeeded();
                accept();
                return;
            }
            if (quiet)
                return;
            delay.Failed();
            Vyre_MessageBox::Error(Text("IDCS_UNLOCK_FAIL_PSW_WRONG"), this);
            // The wrong password stays, selected: the one typed next replaces it.
            field->selectAll();
            field->setFocus();
        });
}

void LockMonitorDlg::reject()
{}

void LockMonitorDlg::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    bool defaultHandling = false;
    if (modifiers == Qt::ControlModifier && key == Qt::Key_Period)
        defaultHandling = false;
    else if (modifiers != Qt::NoModifier)
        defaultHandling = key == Qt::Key_Enter && (modifiers & Qt::KeypadModifier);
    else
        defaultHandling = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (defaultHandling)
        CustomDialog::keyPressEvent(event);
    else
        event->accept();
}

void LockMonitorDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void LockMonitorDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    m_Rows.Place();
    m_pSeparator->setGeometry(0, 180, w, 1);
    m_pLogin->setGeometry(257, 190, 90, 32);
}
