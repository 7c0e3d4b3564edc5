// The menu page of one channel group.
#pragma once

#include "DwellMenuPage.h"

class ChangeChannelGroupDlg : public DwellMenuPage
{
public:
    explicit ChangeChannelGroupDlg(QWidget* parent);
};
