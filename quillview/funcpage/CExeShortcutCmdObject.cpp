/*
 * Opens, shows and hides one page widget, which is looked up through the view id and element id on
 * each call instead of being kept. ExecutCmd gives the page its parameters and brings the hosting
 * view forward, while Show and Hide act on the widget itself. The registry calls ExecutCmd and
 * then Show to open a page, but Show alone to return to an earlier one, which then gets no new
 * parameters.
 */
#include "CExeShortcutCmdObject.h"

#include "CFuncPageViewLayerWidget.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "shell/PageActivation.h"

#include "QvAssert.h"

#include <QApplication>
#include <QDebug>

namespace {

CViewElement* ViewOf(tuint64 viewID)
{
    CViewElement* element =
        CMonitorViewManager::GetInstance()->GetViewContentByID(static_cast<unsigned int>(viewID));
    QV_ASSERT(element && element->m_pViewUI);
    return element;
}

} // namespace

QWidget* CExeShortcutCmdObject::PageWidget() const
{
    CViewElement* element = ViewOf(m_dwViewID);
    if (!element || !element->m_pViewUI)
        return nullptr;
    return element->m_pViewUI->GetViewWndElement(static_cast<unsigned int>(m_dwElementID));
}

bool CExeShortcutCmdObject::HasOpenRight(unsigned int nodeId) const
{
    // A missing view is ExecutCmd's to report.
    CViewElement* element =
        CMonitorViewManager::GetInstance()->GetViewContentByID(static_cast<unsigned int>(m_dwViewID));
    if (!element || !element->m_pViewUI)
        return true;
    const CFuncPageViewLayerWidget* page = dynamic_cast<CFuncPageViewLayerWidget*>(
        element->m_pViewUI->GetViewWndElement(static_cast<unsigned int>(m_dwElementID)));
    return !page || page->HasOpenRight(nodeId);
}

bool CExeShortcutCmdObject::ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    CViewElement* element = ViewOf(m_dwViewID);
    if (!element)
        return false;
    // A widget that is no function page gets no parameters, but its view is still brought forward.
    CFuncPageViewLayerWidget* page = dynamic_cast<CFuncPageViewLayerWidget*>(PageWidget());
    QV_ASSERT(page);
    if (page)
        page->SetExeParam(nodeId, param);

    // Only a view that is neither shown nor full screen goes through the manager. The tab now in
    // front is hidden just when this view is tabbed too; a shown floating view only needs its
    // window raised.
    if (!element->IsShowView() && !element->IsFullScreen()) {
        unsigned int shownID = 0;
        if (manager->GetTabShowViewID(shownID)) {
            CViewElement* shown = manager->GetViewContentByID(shownID);
            if (shown && shown->IsFullScreen())
                manager->ShowView(shownID);
            if (element->IsTabbedMode())
                manager->HideView(shownID);
        }
        manager->ShowView(element->m_dwViewID);
    } else if (element->IsFloatingMode()) {
        QWidget* window = element->m_pViewUI->GetViewTopWnd()->window();
        window->raise();
        PageActivation::Activate(window);
    }
    return true;
}

bool CExeShortcutCmdObject::Show()
{
    QWidget* page = PageWidget();
    if (!page) {
        qDebug() << "Show"
                 << QStringLiteral("GetViewWndElement(%1) return NULL").arg(m_dwElementID);
        return false;
    }
    page->raise();
    page->setVisible(true);
    // The keyboard leaves what held it before the page came; a field the page gave it to while
    // it opened (its SetExeParam or its show) keeps it.
    if (QWidget* active = QApplication::activeWindow())
        if (QWidget* focus = active->focusWidget())
            if (focus != page && !page->isAncestorOf(focus))
                focus->clearFocus();
    PageActivation::Activate(page);
    return true;
}

bool CExeShortcutCmdObject::Hide()
{
    QWidget* page = PageWidget();
    if (!page)
        return false;
    // Focus on the page itself is dropped while it is still visible, because Qt hands the focus of
    // a widget being hidden to the next one in the tab chain.
    page->clearFocus();
    page->setVisible(false);
    page->lower();
    return true;
}
