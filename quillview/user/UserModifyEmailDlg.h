// Changes the e-mail address of one user: at most 60 characters matching the address pattern; empty is accepted.
#pragma once

#include "UserModifyPageBase.h"

class QluLabel;
class QluLineEdit;

class UserModifyEmailDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    explicit UserModifyEmailDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void LoadUser(CUserNode* user) override;

private:
    QluLabel* m_pLabel;
    QluLineEdit* m_pEdit;
};
