// The start-up login: a user name (with the names that logged in before, the most recent
// preselected) and a password. Accepted once a login succeeds; the user is then online, the
// logged-in user's id is set and the name heads the history. Rejected by Cancel or the close
// button.
//
// A wrong password of the super administrator who registered password protection offers the
// password recovery; after it the dialog stays open for a login with the new password.
// Repeated wrong logins make the next attempt wait (COnlineUserManager::GetRetryDelay).
//
// The password check (a key derivation of a fraction of a second) runs on a worker thread
// behind the modal wait box; its answer comes back to the dialog on the GUI thread.
#pragma once

#include "COnlineUserManager.h"
#include "LoginRows.h"

#include "widgets/CustomDialog.h"

class QluCheckBox;
class QluPushButton;

class LoginDlg : public CustomDialog
{
    Q_OBJECT
public:
    explicit LoginDlg(QWidget* parent = nullptr);

    // Shows the message for a login result; true when the login is accepted.
    bool UserLoginChecking(QString name, USER_LOGIN_ERROR_CODE code, unsigned char level);

public slots:
    void slot_login();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct LoginAnswer {
        USER_LOGIN_ERROR_CODE code = USER_LOGIN_NO_USER;
        unsigned int userId = 0;
        unsigned char level = 0;
    };
    // The answer of the check: the waits after wrong passwords, the message, the login.
    void FinishLogin(const QString& name, const LoginAnswer& answer);

    LoginRows m_Rows;
    QDialog* m_pWaitBox;
    QluCheckBox* m_pAutoLogin;
    QluCheckBox* m_pRememberPassword;
    QWidget* m_pSeparator;
    QluPushButton* m_pLogin;
    QluPushButton* m_pCancel;
};
