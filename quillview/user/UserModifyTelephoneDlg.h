// Changes the telephone number of one user: digits only, at most 15; empty is accepted.
#pragma once

#include "UserModifyPageBase.h"

class QluLabel;
class QluLineEdit;

class UserModifyTelephoneDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    explicit UserModifyTelephoneDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void LoadUser(CUserNode* user) override;

private:
    QluLabel* m_pLabel;
    QluLineEdit* m_pEdit;
};
