// The controller of views without business logic of their own (function pane, local log).
#pragma once

#include "CViewOPCtrlBase.h"

class CNULLOPCtrl : public CViewOPCtrlBase
{
public:
    explicit CNULLOPCtrl(unsigned int viewID) : CViewOPCtrlBase(viewID) {}

    int Initial(CViewElement*) override { return 0; }
    int Quit() override { return 0; }
    int LoadInfo() override { return 0; }
    int SaveInfo() override { return 0; }
    int Resume() override { return 0; }
    int Suspend() override { return 0; }
    virtual int Activate(signed char) { return 0; }
};
