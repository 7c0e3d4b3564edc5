// Changes the password of one user, or of the logged-in user when opened with 0: the typed
// current password must be the user's password, and the new one typed twice alike (empty is
// accepted). The logged-in user may always change its own password; another user's only a
// user allowed to manage accounts. The check of the current password and the new password's
// stored form run on a worker (a key derivation each) behind the wait box; the page goes on
// with their answer on the GUI thread, with the refusals of a check made there.
#pragma once

#include "UserModifyPageBase.h"

#include <memory>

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
    struct PasswordWork {
        bool verified = false;
        // The change, when the password is right and the new one confirmed.
        std::shared_ptr<CConfigPack> pack;
    };
    void FinishCheck(const PasswordWork& work);

    QluLabel* m_pCurrentLabel;
    QluLineEdit* m_pCurrentEdit;
    QluLabel* m_pNewLabel;
    QluLineEdit* m_pNewEdit;
    QluLabel* m_pHint;
    QluLabel* m_pConfirmLabel;
    QluLineEdit* m_pConfirmEdit;
};
