// Changes the password of one user, or of the logged-in user when opened with 0: the typed
// current password must be the user's password, and the new one typed twice alike (empty is
// accepted). The logged-in user may always change its own password; another user's only a
// user allowed to manage accounts.
#pragma once

#include "UserModifyPageBase.h"

class QluLabel;
class QluLineEdit;

class UserModifyPasswordDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    explicit UserModifyPasswordDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QluLabel* m_pCurrentLabel;
    QluLineEdit* m_pCurrentEdit;
    QluLabel* m_pNewLabel;
    QluLineEdit* m_pNewEdit;
    QluLabel* m_pHint;
    QluLabel* m_pConfirmLabel;
    QluLineEdit* m_pConfirmEdit;
};
