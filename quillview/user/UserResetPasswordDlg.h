// Resets one user's password to the reset password of "Quillview.ini" (a built-in default when
// none is set, CAppBasicConfig::GetResetPassword), the same for every reset, so that the user
// logs in without the old one. Opened by its command id with the user's id; the title names
// the user. At OK the user must still exist (else an error box and nothing is saved); the new
// password's salted hash is made on a worker behind the wait box (a key derivation), then the
// change goes through the page save cycle. The password is never logged or shown.
#pragma once

#include "UserModifyPageBase.h"

#include <memory>

class UserResetPasswordDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    explicit UserResetPasswordDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The worker's pack (null: the user store no longer held the user) saved on the GUI thread.
    void SaveReset(const std::shared_ptr<CConfigPack>& pack);
    // False, after the refusal's error box, when the user is gone (or `stored` is false).
    bool UserStillExists(bool stored);
};
