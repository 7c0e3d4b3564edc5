// The window object of the function-pane view; it listens to nothing.
#pragma once

#include "shell/CViewUIManagerBase.h"

class CFuncPaneViewWnd : public CViewUIManagerBase
{
    Q_OBJECT
public:
    enum : unsigned int
    {
        ELEMENT_TOP = 0x6001,
        ELEMENT_HOME_PAGE = 0x6002,
    };

    explicit CFuncPaneViewWnd(unsigned int viewID) : CViewUIManagerBase(viewID) {}
};
