// The window object of a local log view; it listens to nothing.
#pragma once

#include "shell/CViewUIManagerBase.h"

class CLocalLogViewWnd : public CViewUIManagerBase
{
    Q_OBJECT
public:
    enum : unsigned int
    {
        ELEMENT_TOP = 0x5001,
        ELEMENT_PAGE = 0x5002,
    };

    explicit CLocalLogViewWnd(unsigned int viewID) : CViewUIManagerBase(viewID) {}
};
