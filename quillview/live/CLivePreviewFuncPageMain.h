// Placeholder until the live view subsystem lands: the main page of a live view (its channel
// trees and video grid come with the live pages).
#pragma once

#include "funcpage/CFuncPageViewLayerWidget.h"

class CLivePreviewFuncPageMain : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    CLivePreviewFuncPageMain(QWidget* parent, unsigned int viewId)
        : CFuncPageViewLayerWidget(parent), m_dwViewID(viewId)
    {
    }

private:
    unsigned int m_dwViewID;
};
