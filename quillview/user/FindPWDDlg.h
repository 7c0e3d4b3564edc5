// Password recovery of the super administrator at the start-up login: the user answers one of
// the password-protection questions registered at the first run and sets a new password,
// which is written into the user's database record (the user store is loaded from it later in
// start-up). Accepted once the new password is stored.
//
// Answers are checked against their stored hashes, exactly as typed. Repeated wrong answers
// make the next attempt wait (COnlineUserManager::GetRetryDelay).
#pragma once

#include "widgets/CustomDialog.h"

class QluComboBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;

class FindPWDDlg : public CustomDialog
{
    Q_OBJECT
public:
    FindPWDDlg(QString userName, QWidget* parent = nullptr);

    // Writes the salted hash of newPassword into the named user's database record. Precondition:
    // the user store holds no users yet (the start-up login). True when the record was written.
    bool ResetSuperUserPWD(QString newPassword);

public slots:
    void slot_findPassword();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_strUserName;
    QluLabel* m_pQuestionLabel;
    QluComboBox* m_pQuestion;
    QluLabel* m_pAnswerLabel;
    QluLineEdit* m_pAnswer;
    QluLabel* m_pNewLabel;
    QluLineEdit* m_pNew;
    QluLabel* m_pConfirmLabel;
    QluLineEdit* m_pConfirm;
    QluPushButton* m_pRetrieve;
    QluPushButton* m_pCancel;
};
