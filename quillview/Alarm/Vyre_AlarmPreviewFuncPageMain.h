// Placeholder until the alarm subsystem lands: the main page of an alarm preview view.
#pragma once

#include "funcpage/CFuncPageViewLayerWidget.h"

class Vyre_AlarmPreviewFuncPageMain : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    Vyre_AlarmPreviewFuncPageMain(QWidget* parent, unsigned int viewId)
        : CFuncPageViewLayerWidget(parent), m_dwViewID(viewId)
    {
    }

private:
    unsigned int m_dwViewID;
};
