// The screen lock: a modal dialog over the main window that ends only when the logged-in
// user's password is typed. Escape, Ctrl+Period, other keys and the window system's close do
// nothing; the dialog has no close button and is never rejected. The password is checked
// against the user store at each attempt, so a password changed meanwhile is the one that
// unlocks; the check runs on a worker thread behind the modal wait box. Repeated wrong
// passwords make the next attempt wait; a wrong one stays in the field, selected, so that the
// password typed next replaces it. Login with the field empty (a Return typed twice on the
// question that locked) is checked quietly: it unlocks for a user whose password is empty and is
// otherwise no attempt. Keys typed before the dialog has the keyboard (for the main
// window it blocks, or for the gone question that locked) go to it; a Return typed twice on the
// question in one burst presses no Login.
#pragma once

#include "LoginRows.h"

#include "widgets/CustomDialog.h"

class QluPushButton;

class LockMonitorDlg : public CustomDialog
{
    Q_OBJECT
public:
    explicit LockMonitorDlg(QWidget* parent = nullptr);

public slots:
    void slot_login();
    // Locked: nothing rejects the dialog.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LoginRows m_Rows;
    QWidget* m_pSeparator;
    QluPushButton* m_pLogin;
    QDialog* m_pWaitBox;
};
