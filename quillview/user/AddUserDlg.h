// The page that creates one local user: name, password and confirmation, type (administrator
// or operator), initial permissions (default or none), lock state, e-mail, telephone and
// description. Each show starts from an empty form. OK checks the input in order, each refusal
// in an error box that keeps what was typed, then saves the new user; only a user allowed to
// manage accounts may save. The new user's pack, with the password's stored form (a key
// derivation), is made on a worker behind the wait box.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QluCheckBox;
class QluLabel;
class QluLineEdit;
class QluPlainTextEdit;
class QluRadioButton;

class AddUserDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit AddUserDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;
    void slot_checkAccountDescription();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The first refusal's string id, or null when the form may be saved; name is the trimmed
    // and cut name that is tested and stored.
    const char* CheckInput(QString& name) const;

    QluLabel* m_pNameLabel;
    QluLineEdit* m_pNameEdit;
    QluLabel* m_pNameHint;
    QluLabel* m_pPasswordLabel;
    QluLineEdit* m_pPasswordEdit;
    QluLabel* m_pPasswordHint;
    QluLabel* m_pConfirmLabel;
    QluLineEdit* m_pConfirmEdit;
    QluLabel* m_pTypeLabel;
    QluRadioButton* m_pAdminRadio;
    QluRadioButton* m_pOperatorRadio;
    QluLabel* m_pRightLabel;
    QluRadioButton* m_pDefaultRightRadio;
    QluRadioButton* m_pNoRightRadio;
    QluCheckBox* m_pLockCheck;
    QluLabel* m_pEmailLabel;
    QluLineEdit* m_pEmailEdit;
    QluLabel* m_pEmailHint;
    QluLabel* m_pPhoneLabel;
    QluLineEdit* m_pPhoneEdit;
    QluLabel* m_pPhoneHint;
    QluLabel* m_pDescriptionLabel;
    QluPlainTextEdit* m_pDescriptionEdit;
    QluLabel* m_pDescriptionHint;
};
