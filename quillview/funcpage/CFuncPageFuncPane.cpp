/*
 * Brings the pane's view forward and then shows its page. ExecutCmd finds the element for
 * m_dwViewID and switches views through the view manager, while Show raises and activates the page
 * widget and returns false when there is none.
 */
#include "CFuncPageFuncPane.h"

#include "shell/PageActivation.h"

#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"

#include <QWidget>

bool CFuncPageFuncPane::ExecutCmd(unsigned int, _tagFunc_Page_Jump_Param)
{
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    CViewElement* element = manager->GetViewContentByID(static_cast<unsigned int>(m_dwViewID));
    if (!element || element->IsShowView() || element->IsFullScreen())
        return true;
    unsigned int shownID = 0;
    const bool anyShown = manager->GetTabShowViewID(shownID);
    if (anyShown) {
        CViewElement* shown = manager->GetViewContentByID(shownID);
        if (shown && shown->IsFullScreen())
            manager->ShowView(shownID);
    }
    manager->ShowView(element->m_dwViewID);
    // shownID was read before the switch, so it still names the earlier view; without anyShown it
    // holds no view.
    if (anyShown && element->IsTabbedMode())
        manager->HideView(shownID);
    return true;
}

bool CFuncPageFuncPane::Show()
{
    QWidget* page = PageWidget();
    if (!page)
        return false;
    page->raise();
    page->setVisible(true);
    PageActivation::Activate(page);
    return true;
}
