// The first-run registration of the super administrator: a name, a password typed twice and up
// to two password-protection questions with their answers. The pairs with an answer go to the
// application ini file at once (the answer as a salted hash); the name and password are handed
// back to the caller, which creates the account. Accepted means registered.
#pragma once

#include "widgets/CustomDialog.h"

class QluComboBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;

class RegisterAdminUserDlg : public CustomDialog
{
    Q_OBJECT
public:
    static constexpr int MaxNameLength = 60;
    // The string ids of the questions offered, in the order shown.
    static const char* const QUESTION_IDS[13];

    explicit RegisterAdminUserDlg(QWidget* parent = nullptr);

    // The name as typed and the password, set only when the registration was accepted.
    QString GetUserName() const { return m_strUserName; }
    QString GetPassword() const { return m_strPassword; }

public slots:
    void slot_register();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluComboBox* QuestionCombo(const char* objectName, int selected);

    QString m_strUserName;
    QString m_strPassword;
    QluLabel* m_pNameLabel;
    QluLineEdit* m_pName;
    QluLabel* m_pPasswordLabel;
    QluLineEdit* m_pPassword;
    QluLabel* m_pConfirmLabel;
    QluLineEdit* m_pConfirm;
    QluLabel* m_pPrompt;
    QluLabel* m_pQuestion1Label;
    QluComboBox* m_pQuestion1;
    QluLabel* m_pAnswer1Label;
    QluLineEdit* m_pAnswer1;
    QluLabel* m_pQuestion2Label;
    QluComboBox* m_pQuestion2;
    QluLabel* m_pAnswer2Label;
    QluLineEdit* m_pAnswer2;
    QluPushButton* m_pRegister;
    QluPushButton* m_pCancel;
};
