/*
 * Builds the shared dwell panel with its scheme flag set.
 */
#include "Vyre_LiveSchemeUI.h"

Vyre_LiveSchemeUI::Vyre_LiveSchemeUI(unsigned int viewId, QWidget* parent)
    : Vyre_LiveDwellPanelUI(true, viewId, parent)
{
}
