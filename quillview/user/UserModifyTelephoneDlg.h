// Changes the telephone number of one user: digits only, at most 15; empty is accepted.
#pragma once

#include "UserModifyPatternDlg.h"

class UserModifyTelephoneDlg : public UserModifyPatternDlg
{
    Q_OBJECT
public:
    explicit UserModifyTelephoneDlg(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
