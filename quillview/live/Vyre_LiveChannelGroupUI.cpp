/*
 * Builds the dwell panel base with its first argument false.
 */
#include "Vyre_LiveChannelGroupUI.h"

Vyre_LiveChannelGroupUI::Vyre_LiveChannelGroupUI(unsigned int viewId, QWidget* parent)
    : Vyre_LiveDwellPanelUI(false, viewId, parent)
{
}
