/*
 * Splits bringing an alarm preview view forward into a decision and its execution. Run reads the
 * view's state and the settings, Decide turns them into a Plan without touching a window, and Run
 * carries out the steps in order through the view manager and the page manager. Plan.open then
 * tells the caller whether the notice may open now.
 */
#include "CAlarmPreviewPopup.h"

#include "CAlarmPreviewOPCtrl.h"
#include "CAlarmPreviewSettings.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"

#include <QGuiApplication>
#include <QScreen>

CAlarmPreviewPopup::Plan CAlarmPreviewPopup::Decide(const ViewState& view, bool autoPop,
                                                    bool autoFullScreen)
{
    Plan plan;
    if (view.fullScreen) {
        plan.open = true;
        return plan;
    }
    if (view.shown) {
        // A shown floating view gets FULL_SCREEN then SHOW_PAGE when both settings are on, and
        // SHOW_PAGE alone when pop-up is off; a shown tab with pop-up off needs no step and still
        // opens.
        if (autoPop && autoFullScreen)
            plan.steps.push_back(FULL_SCREEN);
        if (view.floating)
            plan.steps.push_back(SHOW_PAGE);
        plan.open = true;
        return plan;
    }
    if (!autoPop)
        return plan;
    if (view.tabbed) {
        // Floating first: showing the view's page while it is a tab would take the operator's
        // tab away and suspend its view (a live view closes its cells).
        plan.steps = {TO_FLOATING, PLACE_CENTRED, SHOW_LAST_TAB, SHOW_VIEW, SHOW_PAGE};
    } else if (view.floating) {
        plan.steps = {SHOW_VIEW, SHOW_PAGE};
    } else {
        // Docked and auto-hidden views are never alarm preview views: the notice waits.
        return plan;
    }
    // The view is still hidden at this point, so whether it can go full screen is left for Run to
    // test after the earlier steps have shown it.
    if (autoFullScreen)
        plan.steps.push_back(FULL_SCREEN_IF_SHOWN);
    plan.open = true;
    return plan;
}

// Half the spare space goes on each side: a 1920 x 1080 screen at 0,0 gives the corner 448,156.
// Adding the screen's own x and y keeps the result right for a screen that does not start at 0,0.
QRect CAlarmPreviewPopup::CentredRect(const QRect& screen)
{
    return QRect(screen.x() + (screen.width() - POPUP_WIDTH) / 2,
                 screen.y() + (screen.height() - POPUP_HEIGHT) / 2, POPUP_WIDTH, POPUP_HEIGHT);
}

bool CAlarmPreviewPopup::Run(unsigned int viewId)
{
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    CViewElement* view = views->GetViewContentByID(viewId);
    if (!view || !dynamic_cast<CAlarmPreviewOPCtrl*>(view->m_pViewOPCtrl))
        return false;
    // These values stand for whatever Read does not find.
    _tagAlarm_Preview_Param settings = {0, 0, -1, 4, 5};
    CAlarmPreviewSettings::Read(settings);
    // Taken before the first step, so the plan rests on the state in which the notice found the
    // view.
    const ViewState state = {view->IsFullScreen(), view->IsShowView(), view->IsTabbedMode(),
                             view->IsFloatingMode()};
    const Plan plan = Decide(state, settings.nAutoPopPreview != 0, settings.nAutoFullScreen != 0);
    CFunPageShortcutManager* pages = CFunPageShortcutManager::GetInstance();
    for (Step step : plan.steps) {
        switch (step) {
        case FULL_SCREEN:
            views->FullScreenView(viewId);
            break;
        case SHOW_PAGE:
            pages->ExecuteShortcut(viewId);
            break;
        case TO_FLOATING:
            views->SwitchViewMode(viewId, CViewElement::VIEW_MODE_FLOATING);
            break;
        case PLACE_CENTRED: {
            QScreen* screen = QGuiApplication::primaryScreen();
            // Without a primary screen the fallback has the window's own size, so the corner comes
            // out at 0,0.
            const QRect rect = CentredRect(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
            views->SetItemPosition(viewId, rect.topLeft(), rect.size());
            break;
        }
        case SHOW_LAST_TAB: {
            // Only when the view was the current tab itself; the operator's tab stays.
            unsigned int shown = 0;
            if (!views->GetTabShowViewID(shown))
                if (const unsigned int last = views->ShowLastTabItemView())
                    pages->ExecuteShortcut(last);
            break;
        }
        case SHOW_VIEW:
            views->ShowView(viewId);
            break;
        case FULL_SCREEN_IF_SHOWN:
            if (view->IsFloatingMode() && view->IsShowView())
                views->FullScreenView(viewId);
            break;
        }
    }
    return plan.open;
}
