// What the PTZ panel of an alarm preview pane reads of its view: the alarm preview controller's
// grid and the selected cell. GUI thread.
#pragma once

#include "live/CPTZCellSource.h"

class CAlarmPreviewOPCtrl;

class CAlarmPreviewCellSource : public CPTZCellSource
{
public:
    static CAlarmPreviewCellSource* Instance();
    // The alarm preview controller of the view; null when there is none.
    static CAlarmPreviewOPCtrl* Controller(unsigned int viewId);

    CObservable<MV_INTERACTION_DEF::event_notify_param>* GetCellGrid(unsigned int viewId,
                                                                   bool alarmPreview) override;
    bool GetSelectedCell(unsigned int viewId, bool alarmPreview, PTZ_SELECTED_CELL& cell) override;
};
