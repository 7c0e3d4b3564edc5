// Whether an alarm preview notice may open now, and what brings the view forward first, as the
// alarm preview settings say: a shown or full-screen view takes it at once (going full screen
// when pop-up and full screen are both set); a hidden one waits unless automatic pop-up is set,
// in which case a tabbed view becomes a 1024 x 768 floating window centred on the primary
// screen (the main window keeps its current tab) and a hidden floating view is shown.
// The settings are read afresh for every notice, so leaving full screen lasts until the next
// notice. GUI thread.
#pragma once

#include <QRect>

#include <vector>

class CAlarmPreviewPopup
{
public:
    static constexpr int POPUP_WIDTH = 1024;
    static constexpr int POPUP_HEIGHT = 768;

    struct ViewState {
        bool fullScreen;
        bool shown;    // its tab is current, or it is a visible floating window
        bool tabbed;
        bool floating;
    };

    enum Step {
        FULL_SCREEN,          // the view goes full screen
        SHOW_PAGE,            // the view's page group shows its alarm preview page
        TO_FLOATING,          // the view leaves the tabs for a floating window
        PLACE_CENTRED,        // 1024 x 768, centred on the primary screen
        SHOW_LAST_TAB,        // when no tab is current, the main window shows its last tabbed
                              // view and that view's page
        SHOW_VIEW,            // the view is shown
        FULL_SCREEN_IF_SHOWN, // full screen, when the view is now a shown floating window
    };

    struct Plan {
        bool open = false;
        std::vector<Step> steps;
    };

    static Plan Decide(const ViewState& view, bool autoPop, bool autoFullScreen);
    // The 1024 x 768 rectangle centred on the screen.
    static QRect CentredRect(const QRect& screen);
    // Runs the rules for the alarm preview view; false (nothing done) without one.
    static bool Run(unsigned int viewId);
};
