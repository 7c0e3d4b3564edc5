// Changes the e-mail address of one user: at most 60 characters matching the address pattern; empty is accepted.
#pragma once

#include "UserModifyPatternDlg.h"

class UserModifyEmailDlg : public UserModifyPatternDlg
{
    Q_OBJECT
public:
    explicit UserModifyEmailDlg(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
