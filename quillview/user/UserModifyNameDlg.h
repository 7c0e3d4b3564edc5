// Changes the name of one user: trimmed, cut to 60 UTF-8 bytes, not empty and not the name of
// another user.
#pragma once

#include "UserModifyPageBase.h"

class QluLabel;
class QluLineEdit;

class UserModifyNameDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    explicit UserModifyNameDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void LoadUser(CUserNode* user) override;

private:
    QluLabel* m_pLabel;
    QluLineEdit* m_pEdit;
    QluLabel* m_pHint;
};
