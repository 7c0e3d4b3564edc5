/*
 * Maps a CMDID name to an action. Two names are caught first because their views are made on
 * demand; any other name must already be registered, or the click does nothing. Both special cases
 * end in CreateTabbedView, unless the live limit is reached or a playback view exists, and that
 * makes the view, sizes it and then runs it through the registry.
 */
#include "FuncPageLink.h"

#include "CFunPageShortcutManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/Vyre_MessageBox.h"

#include "Lexa.h"

#include <QDebug>

void FuncPageLink::Execute(const QString& cmdid)
{
    qDebug() << cmdid;
    if (cmdid == QLatin1String("CMDID_LIVE_MANUAL_REAL_PREVIEW")) {
        OpenLiveView();
        return;
    }
    if (cmdid == QLatin1String("CMDID_PLAYBACK_RECORD_DATA")) {
        OpenPlaybackView();
        return;
    }
    CFunPageShortcutManager::CShortcutIterator it(cmdid);
    if (!it.HasItem())
        return;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(it.GetShortcutID(), 0,
                                                            _tagFunc_Page_Jump_Param());
}

void FuncPageLink::OpenLiveView()
{
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    int liveViews = 0;
    void* position = manager->GetHeadPosition();
    while (position) {
        CViewElement* view = manager->GetNext(position);
        if (view && view->m_dwViewType == CViewElement::VIEW_TYPE_LIVE)
            ++liveViews;
    }
    // With 19 live views open one more is made; with 20 the user gets the message instead.
    if (liveViews >= MAX_LIVE_VIEWS) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"));
        return;
    }
    CreateTabbedView(CViewElement::VIEW_TYPE_LIVE,
                     LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW") + QStringLiteral(" *"));
}

void FuncPageLink::OpenPlaybackView()
{
    // One playback view: a later click shows it again.
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    if (CViewElement* view = manager->GetViewContentByType(CViewElement::VIEW_TYPE_PLAYBACK)) {
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(view->m_dwViewID);
        return;
    }
    CreateTabbedView(CViewElement::VIEW_TYPE_PLAYBACK, LANGUAGE_SRC_GetResourceString("IDCS_PLAY_RECORD"));
}

bool FuncPageLink::CreateTabbedView(unsigned int kind, const QString& caption)
{
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    const unsigned int viewId = manager->NewViewID();
    // 0 means that no view id is free.
    if (viewId == 0) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_NO_NEW_VIEW_ID"));
        return false;
    }
    if (!manager->CreateView(viewId, kind, caption, 1))
        return false;
    manager->SwitchViewMode(viewId, CViewElement::VIEW_MODE_TABBED);
    CViewElement* view = manager->GetViewContentByID(viewId);
    // Each link of this chain may be missing; the view is then run without being fitted to the
    // view area.
    if (view && view->m_pViewUI && view->m_pViewUI->GetViewTopWnd()) {
        QWidget* area = manager->GetMainViewWnd();
        view->m_pViewUI->GetViewTopWnd()->setGeometry(QRect(QPoint(0, 0), area->size()));
    }
    // Last, so that the view already has its final size. The id is the view's, under which its
    // factory registers the page as the default.
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(viewId);
    return true;
}
