// The menu page of one dwell scheme.
#pragma once

#include "DwellMenuPage.h"

class SchemeChangeDlg : public DwellMenuPage
{
public:
    explicit SchemeChangeDlg(QWidget* parent);
};
