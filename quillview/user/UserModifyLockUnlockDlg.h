// Locks an unlocked user or unlocks a locked one, as the user is stored at OK; never the super
// administrator.
#pragma once

#include "UserModifyPageBase.h"

class UserModifyLockUnlockDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    explicit UserModifyLockUnlockDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QStringList TitleArgs(CUserNode* user) const override;
};
