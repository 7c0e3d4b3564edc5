// The window object of a live view. It listens to the view's display grid (split and cell
// changes), the player manager (play states) and the live controller (dwell opened or closed,
// a channel refused for lack of rights) and keeps the video toolbar's buttons in step.
// Events from another thread than the GUI thread are copied and handled on the GUI thread.
#pragma once

#include "shell/CViewUIManagerBase.h"

class CLivePreviewOPCtrl;

class CLiveViewWnd : public CViewUIManagerBase
{
    Q_OBJECT
public:
    // Element ids of the live view's widgets.
    enum : unsigned int
    {
        ELEMENT_TOP = 0x1001,
        ELEMENT_PAGE = 0x1002,
        ELEMENT_DISPLAY_FRAME = 0x1003,
        ELEMENT_TOOLBAR = 0x1004,
        ELEMENT_SPLIT_1 = 0x1005,
        ELEMENT_SPLIT_4 = 0x1006,
        ELEMENT_SPLIT_9 = 0x1007,
        ELEMENT_SPLIT_16 = 0x1008,
        ELEMENT_SPLIT_25 = 0x1009,
        ELEMENT_SPLIT_36 = 0x100A,
        ELEMENT_GRID_SELECT = 0x100B,
        ELEMENT_PTZ = 0x100C,
    };

    explicit CLiveViewWnd(unsigned int viewID);

    bool RegisterNotify() override;
    void UnRegisterNotify() override;
    void SaveAsChannelGroup() override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // The toolbar button of a split into that many cells; 0 for a count without one.
    static unsigned int SplitButtonElementID(tuint64 cellCount);

private:
    void HandleEvent(const MV_INTERACTION_DEF::event_notify_param& event);
    void SetButtonsEnabled(unsigned int first, unsigned int last, bool enabled);
    CLivePreviewOPCtrl* Controller() const;
    // The page's video pane, which hears the display grid's cell sizes; null before the page.
    CObserver<MV_INTERACTION_DEF::event_notify_param>* VideoPane() const;
};
