#include "FuncPageLink.h"

#include "CFunPageShortcutManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/Vyre_MessageBox.h"

#include "CCfgItem_TabPage.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QDebug>

void FuncPageLink::Execute(const QString& cmdid)
{
    qDebug() << cmdid;
    if (cmdid == QLatin1String("CMDID_LIVE_MANUAL_REAL_PREVIEW")) {
        OpenLiveView();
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
    if (liveViews >= MAX_LIVE_VIEWS) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"));
        return;
    }
    const unsigned int nodeId = TESSEL_GetNodeIDValue();
    const unsigned int viewId = nodeId + CCfgItem_TabPage::ID_OFFSET_VALUE;
    // No id could be handed out (the id file is unusable), or it names an open view.
    if (nodeId == 0 || manager->IsViewExist(viewId)) {
        qWarning() << "no new live view: no unused view id" << viewId;
        return;
    }
    const QString caption = LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW") + QStringLiteral(" *");
    if (!manager->CreateView(viewId, CViewElement::VIEW_TYPE_LIVE, caption, 1))
        return;
    manager->SwitchViewMode(viewId, CViewElement::VIEW_MODE_TABBED);
    CViewElement* view = manager->GetViewContentByID(viewId);
    if (view && view->m_pViewUI && view->m_pViewUI->GetViewTopWnd()) {
        QWidget* area = manager->GetMainViewWnd();
        view->m_pViewUI->GetViewTopWnd()->setGeometry(QRect(QPoint(0, 0), area->size()));
    }
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(viewId);
}
