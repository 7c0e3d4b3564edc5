// Switches the rights control of one user off when it is on and on when it is off, as the
// user is stored at OK; never the super administrator.
#pragma once

#include "UserModifyPageBase.h"

class UserModifyEnableRightCtrlDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    explicit UserModifyEnableRightCtrlDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QStringList TitleArgs(CUserNode* user) const override;
};
