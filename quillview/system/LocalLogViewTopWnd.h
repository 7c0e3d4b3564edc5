// Placeholder until the system settings subsystem lands: the main page of a local log view.
#pragma once

#include "funcpage/CFuncPageViewLayerWidget.h"

class LocalLogViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    explicit LocalLogViewTopWnd(QWidget* parent) : CFuncPageViewLayerWidget(parent) {}
};
