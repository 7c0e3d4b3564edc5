/*
 * Keeps a map from view id to CViewElement and runs each view's life through it. CreateView gets a
 * controller and a window from the factory of the kind, files the element and then starts it; the
 * show, hide and mode calls look the element up, record the new state and pass it to the
 * controller, window and tab strip. DestroyView by id and Quit share one teardown, then take the
 * element out of the map and delete it. InitialViewFrame has to run before the first CreateView.
 * The map lock covers map accesses only, not calls into controllers, windows or observers.
 */
#include "CMonitorViewManager.h"

#include "CFrameTabCtrl.h"
#include "CMySingleLock.h"
#include "CViewAbstractFactory.h"
#include "CViewElement.h"
#include "CViewOPCtrlBase.h"
#include "CViewRecordPack.h"
#include "CViewTopWidget.h"
#include "CViewUIManagerBase.h"
#include "PopupDialog.h"
#include "QvAssert.h"

#include "CCfgItem_TabPage.h"
#include "CDebugLog.h"
#include "Tessel.h"

#include <QIcon>

// m_Position takes its end iterator from m_AllViewMap, so the map must stay declared before it in
// the class.
CMonitorViewManager::CMonitorViewManager()
    : m_Position(m_AllViewMap.end()), m_pViewFactoryMap(nullptr), m_pMainViewWnd(nullptr),
      m_pTabCtrl(nullptr)
{
}

CMonitorViewManager::~CMonitorViewManager()
{
    // Views left when the program ends without Quit go with their elements only.
    for (auto& entry : m_AllViewMap)
        delete entry.second;
}

bool CMonitorViewManager::InitialViewFrame(QWidget* mainViewWnd, ViewFactoryMap* factories,
                                           CFrameTabCtrl* tabCtrl)
{
    QV_ASSERT(mainViewWnd && factories && !factories->empty());
    // The factory map is kept by pointer, so it must live until Quit clears it. The tab strip may
    // be null: the methods that use it test for that.
    m_pMainViewWnd = mainViewWnd;
    m_pViewFactoryMap = factories;
    m_pTabCtrl = tabCtrl;
    return true;
}

CViewAbstractFactory* CMonitorViewManager::FindFactory(unsigned int viewType) const
{
    if (!m_pViewFactoryMap)
        return nullptr;
    auto it = m_pViewFactoryMap->find(viewType);
    return it == m_pViewFactoryMap->end() ? nullptr : it->second;
}

// The lock ends with the look-up. The caller uses the pointer without it, which holds only as long
// as the view is not destroyed.
CViewElement* CMonitorViewManager::FindElement(unsigned int viewID)
{
    CMySingleLock guard(&m_MapLock);
    auto it = m_AllViewMap.find(viewID);
    return it == m_AllViewMap.end() ? nullptr : it->second;
}

void CMonitorViewManager::SendViewEvent(unsigned int code, unsigned int viewID)
{
    const MV_INTERACTION_DEF::event_notify_param event = {code, nullptr, viewID, 0, 0, 0};
    NotifyObserver(event);
}

bool CMonitorViewManager::CreateView(unsigned int viewID, unsigned int viewType, QString name,
                                     signed char)
{
    QV_ASSERT(viewID > 0);
    QV_ASSERT(m_pViewFactoryMap && m_pMainViewWnd);
    QV_ASSERT(!FindElement(viewID));
    CViewAbstractFactory* factory = FindFactory(viewType);
    // Tested before anything is allocated, so an unknown kind leaves no half-made view behind.
    if (!factory)
        return false;

    CViewElement* element = new CViewElement;
    element->m_dwViewType = viewType;
    element->m_dwViewID = viewID;
    element->m_strViewName = name;
    element->m_pViewOPCtrl = factory->CreateOPCtrl(viewID);
    QV_ASSERT(element->m_pViewOPCtrl);
    factory->CreateViewUI(viewID, element->m_pViewUI, m_pMainViewWnd);
    {
        // The element is filed before Initial, RegisterNotify and the created event, so that code
        // reached from them can already find the view by its id.
        CMySingleLock guard(&m_MapLock);
        m_AllViewMap[viewID] = element;
    }
    element->m_pViewOPCtrl->Initial(element);
    element->m_pViewUI->RegisterNotify();
    SendViewEvent(EVENT_VIEW_CREATED, viewID);
    element->m_pViewOPCtrl->LoadInfo();
    return true;
}

void CMonitorViewManager::DestroyView(unsigned int viewID)
{
    QV_ASSERT(m_pViewFactoryMap);
    CViewElement* element = FindElement(viewID);
    if (!element)
        return;
    // Sent while the element is still in the map and whole, so an observer can look the view up
    // one last time.
    SendViewEvent(EVENT_VIEW_DESTROY, viewID);
    DestroyView(element);
    {
        CMySingleLock guard(&m_MapLock);
        m_AllViewMap.erase(viewID);
        // Erasing may have removed the element m_Position stood on. Resetting it to the end makes
        // a walk in progress stop at its next GetNext instead of using a dead iterator.
        m_Position = m_AllViewMap.end();
    }
    delete element;
}

// Takes down the window and the controller only. The element stays in the map and allocated; both
// callers here erase and delete it afterwards.
void CMonitorViewManager::DestroyView(CViewElement* element)
{
    QV_ASSERT(element && m_pViewFactoryMap);
    // Only the window is switched back: m_nViewMode stays floating and no tab is inserted.
    if (element->IsFloatingMode() && element->m_pViewUI)
        element->m_pViewUI->TabMode();
    CViewAbstractFactory* factory = FindFactory(element->m_dwViewType);
    QV_ASSERT(factory);
    if (!factory)
        return;
    // Notifications stop first, so none reaches a window whose controller has quit. The window is
    // destroyed before the controller.
    if (element->m_pViewUI)
        element->m_pViewUI->UnRegisterNotify();
    if (element->m_pViewOPCtrl)
        element->m_pViewOPCtrl->Quit();
    factory->DestroyViewUI(element->m_dwViewID, element->m_pViewUI);
    factory->DestroyOPCtrl(element->m_pViewOPCtrl);
}

void CMonitorViewManager::Quit()
{
    // Takes the first element afresh on each pass, because the lock is released during the
    // teardown and no iterator is kept across it. With views 5 and 9 the passes handle 5, then 9,
    // and the third finds the map empty.
    for (;;) {
        CViewElement* element;
        {
            CMySingleLock guard(&m_MapLock);
            if (m_AllViewMap.empty())
                break;
            element = m_AllViewMap.begin()->second;
        }
        // SaveInfo has to come before DestroyView, which destroys the controller. Closing a single
        // view by id does not save here.
        if (element->m_pViewOPCtrl)
            element->m_pViewOPCtrl->SaveInfo();
        DestroyView(element);
        {
            CMySingleLock guard(&m_MapLock);
            m_AllViewMap.erase(element->m_dwViewID);
        }
        delete element;
    }
    CMySingleLock guard(&m_MapLock);
    m_Position = m_AllViewMap.end();
    m_pMainViewWnd = nullptr;
    m_pViewFactoryMap = nullptr;
}

bool CMonitorViewManager::ShowView(unsigned int viewID)
{
    CViewElement* element = FindElement(viewID);
    QV_ASSERT(element);
    if (!element)
        return false;
    // MinView deletes the tab, so a minimised view needs a new one when it is shown again. A
    // floating view gets none.
    if (element->IsTabbedMode() && m_pTabCtrl) {
        if (!m_pTabCtrl->FindItem(viewID))
            m_pTabCtrl->InsertItem(viewID, element->m_strViewName, QIcon());
        m_pTabCtrl->SelectItem(viewID);
    }
    // Resumes only a view that was hidden or minimised, so showing a visible view again does not
    // resume it twice. The test needs the old state and must stay ahead of the assignment below.
    if (!element->IsShowView() && !element->IsFullScreen())
        element->m_pViewOPCtrl->Resume();
    element->m_nShowState = CViewElement::SHOW_STATE_SHOW;
    const bool shown = element->m_pViewUI->ShowView(element->m_ptViewPos, element->m_szViewSize);
    SendViewEvent(EVENT_VIEW_SHOWN, viewID);
    return shown;
}

bool CMonitorViewManager::HideView(unsigned int viewID)
{
    // 0 means no view, as ShowLastTabItemView returns it without tabs, and is turned down quietly;
    // an unknown id other than 0 asserts.
    if (viewID == 0)
        return false;
    CViewElement* element = FindElement(viewID);
    QV_ASSERT(element);
    if (!element)
        return false;
    // Called whatever the state is, so a controller must bear a second Suspend, for example when a
    // hidden view is minimised. The tab stays in the strip.
    element->m_pViewOPCtrl->Suspend();
    element->m_nShowState = CViewElement::SHOW_STATE_HIDE;
    const bool hidden = element->m_pViewUI->HideView();
    SendViewEvent(EVENT_VIEW_HIDDEN, viewID);
    return hidden;
}

bool CMonitorViewManager::MinView(unsigned int viewID)
{
    QV_ASSERT(viewID != 0);
    if (m_pTabCtrl && m_pTabCtrl->FindItem(viewID))
        m_pTabCtrl->DeleteItem(viewID);
    CViewElement* element = FindElement(viewID);
    QV_ASSERT(element);
    if (!element)
        return false;
    HideView(viewID);
    // HideView has just stored SHOW_STATE_HIDE, so the minimised state must be written after it.
    element->m_nShowState = CViewElement::SHOW_STATE_MIN;
    SendViewEvent(EVENT_VIEW_MINIMISED, viewID);
    return true;
}

bool CMonitorViewManager::FullScreenView(unsigned int viewID)
{
    CViewElement* element = FindElement(viewID);
    QV_ASSERT(element);
    if (!element)
        return false;
    // The same rule as in ShowView: going from shown to full screen does not resume the controller
    // again.
    if (!element->IsShowView() && !element->IsFullScreen())
        element->m_pViewOPCtrl->Resume();
    element->m_nShowState = CViewElement::SHOW_STATE_FULL_SCREEN;
    element->m_pViewUI->FullScreenShow();
    SendViewEvent(EVENT_VIEW_FULL_SCREEN, viewID);
    return true;
}

bool CMonitorViewManager::SwitchViewMode(unsigned int viewID, unsigned int mode)
{
    CViewElement* element = FindElement(viewID);
    QV_ASSERT(element);
    if (!element)
        return false;
    // Without this return, a repeated switch to tabbed mode would insert a second tab for the
    // view.
    if (element->m_nViewMode == mode)
        return true;
    QV_ASSERT(mode == CViewElement::VIEW_MODE_TABBED || mode == CViewElement::VIEW_MODE_FLOATING);
    // Recorded before the strip and the window are called, so whatever they call back into sees
    // the new mode. The show state is left alone.
    element->m_nViewMode = mode;
    if (mode == CViewElement::VIEW_MODE_FLOATING) {
        if (m_pTabCtrl)
            m_pTabCtrl->DeleteItem(viewID);
        element->m_pViewUI->FloatMode();
    } else {
        if (m_pTabCtrl)
            m_pTabCtrl->InsertItem(viewID, element->m_strViewName, QIcon());
        element->m_pViewUI->TabMode();
    }
    return true;
}

bool CMonitorViewManager::SetItemPosition(unsigned int viewID, QPoint pos, QSize size)
{
    CViewElement* element = FindElement(viewID);
    if (!element)
        return false;
    // Only stored here; the window receives both values at the next ShowView.
    element->m_ptViewPos = pos;
    element->m_szViewSize = size;
    SendViewEvent(EVENT_VIEW_POSITION, viewID);
    return true;
}

bool CMonitorViewManager::ReSizeView(unsigned int viewID, QSize size)
{
    CViewElement* element = FindElement(viewID);
    if (!element)
        return false;
    element->m_szViewSize = size;
    SendViewEvent(EVENT_VIEW_POSITION, viewID);
    return true;
}

bool CMonitorViewManager::SetItemText(unsigned int viewID, const QString& name)
{
    CViewElement* element = FindElement(viewID);
    if (!element)
        return false;
    // Stored in every mode, because ShowView and SwitchViewMode take the text of a newly inserted
    // tab from here.
    element->m_strViewName = name;
    if (element->IsTabbedMode() && m_pTabCtrl) {
        m_pTabCtrl->SetTabWindowText(viewID, name);
    } else if (element->IsFloatingMode() && element->m_pViewUI
               && element->m_pViewUI->GetViewTopWnd()) {
        // A floating view's title belongs to the PopupDialog around its top window. The cast gives
        // null when the parent is missing or of another class, and then only the stored name
        // changes.
        PopupDialog* window =
            qobject_cast<PopupDialog*>(element->m_pViewUI->GetViewTopWnd()->parentWidget());
        if (window)
            window->setTabText(name);
    }
    return true;
}

QString CMonitorViewManager::GetItemText(unsigned int viewID)
{
    CViewElement* element = FindElement(viewID);
    return element ? element->m_strViewName : QString();
}

bool CMonitorViewManager::SetItemData(unsigned int viewID, unsigned int data)
{
    CViewElement* element = FindElement(viewID);
    if (!element)
        return false;
    element->m_dwItemData = data;
    return true;
}

unsigned int CMonitorViewManager::GetItemData(unsigned int viewID)
{
    CViewElement* element = FindElement(viewID);
    // An unknown view reads as 0, which a caller cannot tell from a stored 0.
    return element ? element->m_dwItemData : 0;
}

CViewElement* CMonitorViewManager::GetViewContentByID(unsigned int viewID)
{
    return FindElement(viewID);
}

CViewElement* CMonitorViewManager::GetViewContentByType(unsigned int viewType)
{
    CMySingleLock guard(&m_MapLock);
    for (auto& entry : m_AllViewMap)
        if (entry.second->m_dwViewType == viewType)
            return entry.second;
    return nullptr;
}

bool CMonitorViewManager::IsViewExist(unsigned int viewID) { return FindElement(viewID) != nullptr; }

unsigned int CMonitorViewManager::NewViewID()
{
    const unsigned int nodeID = TESSEL_GetNodeIDValue();
    const unsigned int viewID = nodeID + CCfgItem_TabPage::ID_OFFSET_VALUE;
    // The node id is tested rather than the sum, since node id 0 would give the bare offset, which
    // looks like a usable id. A clash is refused, not retried with the next number.
    if (nodeID == 0 || IsViewExist(viewID) || CViewRecordPack::IsSaved(viewID)) {
        DEBUG_ABNORMAL(QStringLiteral("no new view: node id %1 gives no unused view id\n")
                           .arg(nodeID).toUtf8().constData());
        return 0;
    }
    return viewID;
}

// Full screen counts as shown. When no view matches, viewID is left untouched, so the caller still
// reads the 0 it passed in.
bool CMonitorViewManager::GetTabShowViewID(unsigned int& viewID)
{
    QV_ASSERT(viewID == 0);
    CMySingleLock guard(&m_MapLock);
    for (auto& entry : m_AllViewMap) {
        const CViewElement* element = entry.second;
        if (element->IsTabbedMode() && (element->IsShowView() || element->IsFullScreen())) {
            viewID = entry.first;
            return true;
        }
    }
    return false;
}

int CMonitorViewManager::GetCount()
{
    CMySingleLock guard(&m_MapLock);
    return static_cast<int>(m_AllViewMap.size());
}

std::vector<CViewElement*> CMonitorViewManager::GetAllViews()
{
    CMySingleLock guard(&m_MapLock);
    std::vector<CViewElement*> views;
    // The list holds the elements themselves, not copies: an entry dangles once its view is
    // destroyed during the caller's walk.
    views.reserve(m_AllViewMap.size());
    for (auto& entry : m_AllViewMap)
        views.push_back(entry.second);
    return views;
}

void* CMonitorViewManager::GetHeadPosition()
{
    CMySingleLock guard(&m_MapLock);
    m_Position = m_AllViewMap.begin();
    // The address only serves as a non-null token; GetNext tests it but reads the iterator from
    // the member.
    return m_Position == m_AllViewMap.end() ? nullptr : &m_Position;
}

CViewElement* CMonitorViewManager::GetNext(void*& position)
{
    CMySingleLock guard(&m_MapLock);
    // The second test catches a walk that DestroyView cut short while the caller's token was still
    // set.
    if (!position || m_Position == m_AllViewMap.end()) {
        position = nullptr;
        return nullptr;
    }
    CViewElement* element = m_Position->second;
    // Advances before returning, and clears the token with the last element, so a loop on the
    // token ends by itself. With views 5 and 9, the first call returns 5 and keeps the token; the
    // second returns 9 and clears it.
    ++m_Position;
    if (m_Position == m_AllViewMap.end())
        position = nullptr;
    return element;
}

unsigned int CMonitorViewManager::ShowLastTabItemView()
{
    QV_ASSERT(m_pTabCtrl);
    if (!m_pTabCtrl)
        return 0;
    const unsigned int viewID = m_pTabCtrl->SelectLastItem();
    // The strip selects its tab first; ShowView then shows the view behind it. The id is returned
    // even when no such view is registered.
    if (viewID != 0 && FindElement(viewID))
        ShowView(viewID);
    return viewID;
}

bool CMonitorViewManager::IsCanDraged(unsigned int viewID)
{
    CMySingleLock guard(&m_MapLock);
    auto it = m_AllViewMap.find(viewID);
    if (it != m_AllViewMap.end() && it->second->m_dwViewType == CViewElement::VIEW_TYPE_FUNC_PANE)
        return false;
    // Hidden views keep their tab and minimised ones lose it, so this count stops the last tab
    // from being dragged out. One shown and one hidden view give 2 and allow the drag; if the
    // hidden one is minimised instead, the count is 1 and the drag is refused.
    int tabbedVisibleOrHidden = 0;
    for (auto& entry : m_AllViewMap) {
        const CViewElement* element = entry.second;
        if (element->IsTabbedMode() && (element->IsShowView() || element->IsHideView()))
            ++tabbedVisibleOrHidden;
    }
    return tabbedVisibleOrHidden != 1;
}

QWidget* CMonitorViewManager::GetMainViewWnd()
{
    QV_ASSERT(m_pMainViewWnd);
    return m_pMainViewWnd;
}
