// What the PTZ panel reads of the view whose selected cell it follows: the view's display cell
// grid (whose selection events it observes) and the facts of the selected cell. The live view
// controller answers for live views and the alarm-preview controller for alarm-preview views;
// the panel decides from these facts whether the cell is one it may control.
//
// Called on the user-interface thread.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

struct PTZ_SELECTED_CELL {
    bool bHasImage = false;    // the cell's player has a stream that opened
    bool bGroupDwell = false;  // live view: the cell runs a channel-group dwell
    bool bSchemeDwell = false; // live view: the view runs a scheme dwell
    unsigned int dwChannelID = 0; // the channel the cell shows; 0 for none
};

class CPTZCellSource
{
public:
    virtual ~CPTZCellSource() {}

    // The display cell grid of the view (events 257 to 261); null while the view has none.
    virtual CObservable<MV_INTERACTION_DEF::event_notify_param>* GetCellGrid(unsigned int viewId,
                                                                           bool alarmPreview) = 0;
    // The grid's selected cell; false when the view has no such cell.
    virtual bool GetSelectedCell(unsigned int viewId, bool alarmPreview,
                                 PTZ_SELECTED_CELL& cell) = 0;
};
