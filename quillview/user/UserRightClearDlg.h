// Removes every right of the users of the list; users without rights add nothing to save.
#pragma once

#include "UserBulkPageBase.h"

class UserRightClearDlg : public UserBulkPageBase
{
    Q_OBJECT
public:
    explicit UserRightClearDlg(QWidget* parent = nullptr);
};
