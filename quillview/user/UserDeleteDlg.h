// Deletes the users of the list with their rights.
#pragma once

#include "UserBulkPageBase.h"

class UserDeleteDlg : public UserBulkPageBase
{
    Q_OBJECT
public:
    explicit UserDeleteDlg(QWidget* parent = nullptr);
};
