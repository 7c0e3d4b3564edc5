/*
 * Takes a login from the typed name and password to an accepted dialog. slot_login turns away an
 * empty name or an attempt the retry delay forbids, then hands the check to a worker. FinishLogin
 * receives the answer, updates the retry delay and asks UserLoginChecking for the verdict and
 * message. Only a success goes on to store the name history and the user id, and then accepts the
 * dialog; any other answer leaves it open for another try.
 */
#include "LoginDlg.h"

#include "CAppBasicConfig.h"
#include "FindPWDDlg.h"
#include "UserDlgWidgets.h"

#include "config/CLocalConfigManager.h"
#include "funcpage/CWorkerCall.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <CSingleton.h>

#include <DatabaseRecords.h>

#include <QResizeEvent>

#include <list>

using UiText::Text;

using W = UserDlgWidgets;

LoginDlg::LoginDlg(QWidget* parent)
    : CustomDialog(parent)
    , m_Rows(this, true)
    , m_pWaitBox(nullptr)
{
    m_pAutoLogin = new QluCheckBox(Text("IDCS_AUTO_LOGIN"), this);
    m_pAutoLogin->hide();
    m_pRememberPassword = new QluCheckBox(Text("IDCS_REMEMBER_PASSWORD"), this);
    m_pRememberPassword->hide();
    m_pSeparator = W::Separator(this);
    m_pLogin = W::Button("IDCS_LOGIN", "loginButton", this, true);
    m_pCancel = W::Button("IDCS_CANCEL", "cancelButton", this);

    resize(420, 270);
    setTitle(Text("IDCS_LOGIN"));

    connect(m_pLogin, &QluPushButton::clicked, this, &LoginDlg::slot_login);
    connect(m_pCancel, &QluPushButton::clicked, this, &LoginDlg::reject);

    std::list<QString> history;
    CSingleton<CAppBasicConfig>::GetInstance()->GetHistroyLoginUser(history);
    for (const QString& name : history)
        m_Rows.Name()->addItem(name);
    if (history.empty()) {
        m_Rows.Name()->setFocus();
    } else {
        // The last entry is the most recent login, since FinishLogin appends there. The match is
        // case-sensitive because the list holds the names exactly as they were typed.
        m_Rows.Name()->setCurrentIndex(
            m_Rows.Name()->findText(history.back(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        m_Rows.Password()->setFocus();
    }
    // Connected last: preselecting a name must not count as an edit.
    connect(m_Rows.Name(), &QComboBox::editTextChanged, m_Rows.Password(), &QLineEdit::clear);
}

void LoginDlg::slot_login()
{
    const QString name = m_Rows.Name()->currentText();
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_LOGIN_INVALID_USER"), this);
        return;
    }
    COnlineUserManager* users = CSingleton<COnlineUserManager>::GetInstance();
    CPasswordRetryDelay& delay = users->GetRetryDelay(COnlineUserManager::ATTEMPT_LOGIN);
    if (!W::MayTryPassword(delay, this))
        return;

    const QString password = m_Rows.Password()->text();
    W::ShowWaitBox(m_pWaitBox, this, Text("IDCS_LOGIN_THE_SYSTEM"));
    // The worker gets copies of the name and password, so it never touches a widget. The second
    // function uses the dialog and so belongs to the GUI thread.
    CWorkerCall::Run(
        this,
        [users, name, password] {
            LoginAnswer answer;
            answer.code = users->UserLogin(name, password, QString(), answer.userId, answer.level);
            return answer;
        },
        [this, name](const LoginAnswer& answer) {
            m_pWaitBox->hide();
            FinishLogin(name, answer);
        });
}

void LoginDlg::FinishLogin(const QString& name, const LoginAnswer& answer)
{
    CPasswordRetryDelay& delay = CSingleton<COnlineUserManager>::GetInstance()->GetRetryDelay(
        COnlineUserManager::ATTEMPT_LOGIN);
    // Only a wrong name or password counts towards the wait. Other refusals, such as a locked or
    // already online user, neither add a failure nor reset the count.
    if (answer.code == USER_LOGIN_NO_USER || answer.code == USER_LOGIN_PASSWORD_ERROR)
        delay.Failed();
    else if (answer.code == USER_LOGIN_SUCCESS)
        delay.Succeeded();
    if (!UserLoginChecking(name, answer.code, answer.level))
        return;

    CAppBasicConfig* config = CSingleton<CAppBasicConfig>::GetInstance();
    std::list<QString> history;
    config->GetHistroyLoginUser(history);
    // An earlier spelling of the name is dropped, so the history gains no second entry for it:
    // with "Ann", "Bob" stored, a login as "ann" leaves "Bob", "ann". The loop must stop after
    // erase, which invalidates the iterator.
    for (auto it = history.begin(); it != history.end(); ++it) {
        if (it->compare(name, Qt::CaseInsensitive) == 0) {
            history.erase(it);
            break;
        }
    }
    history.push_back(name);
    config->SetHistoryLoginUser(history);

    // Both ids are set before accept(), so they are in place when exec() returns to the caller.
    config->SetCurrLoginUserID(answer.userId);
    CSingleton<CLocalConfigManager>::GetInstance()->SetUserID(answer.userId);
    accept();
}

bool LoginDlg::UserLoginChecking(QString name, USER_LOGIN_ERROR_CODE code, unsigned char level)
{
    const char* message = nullptr;
    switch (code) {
    case USER_LOGIN_SUCCESS:
        return true;
    case USER_LOGIN_PASSWORD_ERROR:
        // The level reported with the failed login decides here, so recovery is offered only for a
        // super administrator with protection registered; others get the plain error below.
        if (level == CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN &&
            CSingleton<CAppBasicConfig>::GetInstance()->HasPWDProtection()) {
            if (Vyre_MessageBox::Choice(Text("IDCS_LOGIN_FAIL_REASON_P_ERROR"), this) ==
                Vyre_MessageBox::Yes) {
                FindPWDDlg recovery(name, this);
                recovery.exec();
            }
            // False even when recovery stored a new password: the user still has to log in with
            // it.
            return false;
        }
        message = "IDCS_LOGIN_FAIL_REASON_U_P_ERROR";
        break;
    case USER_LOGIN_NO_USER:
        message = "IDCS_LOGIN_FAIL_REASON_U_P_ERROR";
        break;
    case USER_LOGIN_MAC_LIMITED:
        message = "IDCS_LOGIN_FAIL_USER_LIMITED";
        break;
    case USER_LOGIN_ALREADY_ONLINE:
        message = "IDCS_LOGIN_FAIL_USER_LOGGED";
        break;
    case USER_LOGIN_LOCKED:
        message = "IDCS_LOGIN_FAIL_USER_LOCKED";
        break;
    default:
        // A code without a case of its own is refused with no message.
        return false;
    }
    Vyre_MessageBox::Error(Text(message), this);
    return false;
}

void LoginDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    m_Rows.Place();
    m_pAutoLogin->setGeometry(80, 160, 120, 26);
    m_pRememberPassword->setGeometry(200, 160, w - 200, 26);
    m_pSeparator->setGeometry(0, 200, w, 1);
    m_pCancel->setGeometry(110, 220, 90, 32);
    m_pLogin->setGeometry(220, 220, 90, 32);
}
