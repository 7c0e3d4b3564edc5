// Placeholder until the users subsystem lands: the screen lock; it ends only with the logged-in
// user's password.
#pragma once

#include "CCredentialFormDlg.h"

class LockMonitorDlg : public CCredentialFormDlg
{
    Q_OBJECT
public:
    explicit LockMonitorDlg(QWidget* parent = nullptr);

public slots:
    void slot_login();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QluLineEdit* m_pPassword;
    bool m_bUnlocked = false;
};
