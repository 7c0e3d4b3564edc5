// The channel-group panel of a live page: a group dwells in one cell (the cell under a drop or
// the selected cell on a double-click).
#pragma once

#include "Vyre_LiveDwellPanelUI.h"

class Vyre_LiveChannelGroupUI : public Vyre_LiveDwellPanelUI
{
    Q_OBJECT
public:
    Vyre_LiveChannelGroupUI(unsigned int viewId, QWidget* parent);

    void OnUpdateDwellGroup() { Refill(); }
};
