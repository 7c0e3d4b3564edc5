// Placeholder until the users subsystem lands: the first-run registration of the super
// administrator; accepted with the name and password it holds for its caller.
#pragma once

#include "CCredentialFormDlg.h"

class RegisterAdminUserDlg : public CCredentialFormDlg
{
    Q_OBJECT
public:
    explicit RegisterAdminUserDlg(QWidget* parent = nullptr);

    QString GetUserName() const { return m_strUserName; }
    QString GetPassword() const { return m_strPassword; }

public slots:
    void slot_register();

private:
    QluLineEdit* m_pName;
    QluLineEdit* m_pPassword;
    QluLineEdit* m_pConfirm;
    QString m_strUserName;
    QString m_strPassword;
};
