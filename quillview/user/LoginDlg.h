// Placeholder until the users subsystem lands: the login; accepted once a user logged in (the
// user's id is then the current login user).
#pragma once

#include "CCredentialFormDlg.h"

class LoginDlg : public CCredentialFormDlg
{
    Q_OBJECT
public:
    explicit LoginDlg(QWidget* parent = nullptr);

public slots:
    void slot_login();

private:
    QluLineEdit* m_pName;
    QluLineEdit* m_pPassword;
};
