// Sets the rights of the users of the list to the default rights of their level.
#pragma once

#include "UserBulkPageBase.h"

class UserRightDefaultDlg : public UserBulkPageBase
{
    Q_OBJECT
public:
    explicit UserRightDefaultDlg(QWidget* parent = nullptr);
};
