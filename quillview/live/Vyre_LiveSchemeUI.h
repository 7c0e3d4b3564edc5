// The scheme panel of a live page: a scheme dwells over the whole grid.
#pragma once

#include "Vyre_LiveDwellPanelUI.h"

class Vyre_LiveSchemeUI : public Vyre_LiveDwellPanelUI
{
    Q_OBJECT
public:
    Vyre_LiveSchemeUI(unsigned int viewId, QWidget* parent);

    void OnUpdateScheme() { Refill(); }
};
