// The main window while it runs: its layout, the tab bar's requests, the tab menu, saved views
// and full screen of tabbed views.
#include "MainWindow.h"

#include "shell/CClientViewWidget.h"
#include "CFrameStatusBar.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CTabButton.h"
#include "shell/CViewElement.h"
#include "shell/CViewRecordPack.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "shell/FloatingPlace.h"
#include "shell/FullScreenExitKey.h"
#include "MainMenuBar.h"
#include "widgets/ModifyNameDlg.h"
#include "shell/PopupToolHelper.h"
#include "Alarm/CInfoRealOutputViewTopWnd.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "widgets/QluMenu.h"
#include "widgets/QluSplitter.h"
#include "widgets/Vyre_MessageBox.h"

#include "CAppHelper.h"
#include "CCfgItem_TabPage.h"
#include "CDebugLog.h"
#include "Lexa.h"
#include "Mantle.h"
#include "QvAssert.h"
#include "Tessel.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QResizeEvent>
#include <QScrollBar>

using UiText::Text;

namespace {

// Views are brought up through this registry: its ExecuteShortcut takes a view's id, for a tab
// switch as well as for a restored view.
CFunPageShortcutManager* Registry() { return CFunPageShortcutManager::GetInstance(); }

// Used by CreateHistoryView for each record it rejects; the reason must be Latin-1 text, as it is
// read as such.
void LogSkippedView(const char* why, unsigned int id, int kind)
{
    DEBUG_ABNORMAL(QStringLiteral("saved view %1 of kind %2 skipped: %3\n")
                       .arg(id).arg(kind).arg(QLatin1String(why)).toUtf8().constData());
}

} // namespace

void MainWindow::resizeEvent(QResizeEvent* event)
{
    CustomFrame::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Tab bar and status bar are hidden in this mode, so the splitter takes the whole inside and
    // their geometry is left until the normal layout runs again.
    if (m_bViewFullScreen) {
        m_pSplitter->setGeometry(0, 0, w, h);
        return;
    }
    // Below a menu bar that the window itself draws.
    const int top = menuBarOffset();
    m_pTabCtrl->setGeometry(5, top, w - 10, 55);
    m_pStatusBar->setGeometry(5, h - 35, w - 10, 30);
    // The height leaves one free row above the status bar. With a height of 800 and no menu
    // offset, the splitter starts at 55 and is 709 high, so it ends before row 764, and the status
    // bar starts at 765. A menu offset of 25 moves the start to 80 and cuts the height to 684, so
    // the end stays the same. Change 55, 91 and 35 together.
    m_pSplitter->setGeometry(5, top + 55, w - 10, h - 91 - top);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // No scroll bar of the program has a context menu.
    if (event->type() == QEvent::ContextMenu && qobject_cast<QScrollBar*>(watched))
        return true;
    return CustomFrame::eventFilter(watched, event);
}

// Takes the tool panels down with the window. Only visible panels are marked, so showEvent brings
// back those and not the ones that were already closed.
void MainWindow::hideEvent(QHideEvent* event)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        PopupToolHelper* panel = dynamic_cast<PopupToolHelper*>(w);
        if (panel && w->isVisible()) {
            panel->m_bHiddenByMainWindow = true;
            w->hide();
        }
    }
    CustomFrame::hideEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        PopupToolHelper* panel = dynamic_cast<PopupToolHelper*>(w);
        if (panel && panel->m_bHiddenByMainWindow) {
            // The mark is cleared on the way back, so a panel closed afterwards is not reopened by
            // the next show.
            panel->m_bHiddenByMainWindow = false;
            w->show();
        }
    }
    CustomFrame::showEvent(event);
}

// Gives 0, the id no view may have, while there is no view manager.
unsigned int MainWindow::CurrentViewID() const
{
    unsigned int id = 0;
    if (m_pViewManager)
        m_pViewManager->GetTabShowViewID(id);
    return id;
}

// Counts live views in every mode and state, floating and closed-to-background ones included,
// because the limit in slot_addTab is on views that exist and not on visible tabs.
int MainWindow::CountLiveViews() const
{
    int count = 0;
    for (CViewElement* element : m_pViewManager->GetAllViews())
        count += element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE;
    return count;
}

// Counts tabs that are shown or hidden behind another; floating views are left out. OnClosePage
// and CreateTabMenu use the number to recognise the last open tab.
int MainWindow::GetMainFrameOpenTabViewCount()
{
    int count = 0;
    for (CViewElement* element : m_pViewManager->GetAllViews())
        count += element->IsTabbedMode() && (element->IsHideView() || element->IsShowView());
    return count;
}

void MainWindow::slot_addTab()
{
    // The test comes before creation: with 19 live views a twentieth is still made, with 20 the
    // request ends here.
    if (CountLiveViews() >= MAX_LIVE_VIEWS) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"));
        return;
    }
    const unsigned int id = m_pViewManager->NewViewID();
    if (id == 0) {
        Vyre_MessageBox::Error(Text("IDCS_NO_NEW_VIEW_ID"));
        return;
    }
    QString name = Text("IDCS_LIVE_PREVIEW") + QStringLiteral(" *");
    // The limit is in UTF-8 bytes and not in characters, so a translated name with multi-byte
    // letters is cut after fewer letters.
    CAppHelper::StringCutBytesByUTF8(name, 63);
    if (!m_pViewManager->CreateView(id, CViewElement::VIEW_TYPE_LIVE, name))
        return;
    m_pViewManager->SwitchViewMode(id, CViewElement::VIEW_MODE_TABBED);
    CViewUIManagerBase* ui = m_pViewManager->GetViewContentByID(id)->m_pViewUI;
    // The new view has no size from the layout yet, so it is given the view area's before it is
    // shown.
    ui->GetViewTopWnd()->setGeometry(m_pClientViewWidget->rect());
    // The view still current is passed as the old one, so the ids differ and the switch to the new
    // tab is carried out.
    slot_tabChanged(CurrentViewID(), id);
}

void MainWindow::slot_tabChanged(quint32 oldData, quint32 newData)
{
    // Choosing the tab that is already current does nothing; a switch runs the new view's
    // shortcut.
    if (oldData != newData)
        Registry()->ExecuteShortcut(newData);
}

void MainWindow::slot_closeTab(quint32 index) { OnClosePage(index); }

void MainWindow::slot_closeView() { OnClosePage(CurrentViewID()); }

void MainWindow::OnClosePage(unsigned int viewID)
{
    // The last open tab is not closed by itself: the whole window is asked to close, and
    // closeEvent takes over from there.
    if (GetMainFrameOpenTabViewCount() == 1) {
        close();
        return;
    }
    // A saved view is only minimised and needs no question, since its record remains.
    if (CViewRecordPack::IsSaved(viewID)) {
        ClosePagetoView(viewID);
        return;
    }
    // Cancel matches neither branch below, so the view stays open and unchanged.
    const int answer = Vyre_MessageBox::message(
        Text("IDCS_ASK_SAVE_VIEW"), Vyre_MessageBox::Yes | Vyre_MessageBox::No | Vyre_MessageBox::Cancel,
        Vyre_MessageBox::QuestionIcon, this);
    if (answer == Vyre_MessageBox::No) {
        // Closing comes before destroying: ClosePagetoView looks the view up by id to bring
        // another tab forward, and returns early when it finds none.
        ClosePagetoView(viewID);
        m_pViewManager->DestroyView(viewID);
    } else if (answer == Vyre_MessageBox::Yes) {
        // The name is asked for while the view is still open; the result decides whether the view
        // is kept after its tab closes.
        const bool saved = OnSaveLiveView(viewID);
        ClosePagetoView(viewID);
        if (!saved)
            m_pViewManager->DestroyView(viewID);
    }
}

// Takes a view off the tab bar without destroying it. If it was the one on show, the tab the
// manager picks next takes its place; closing a tab in the background leaves the current one
// alone.
void MainWindow::ClosePagetoView(unsigned int viewID)
{
    CViewElement* element = m_pViewManager ? m_pViewManager->GetViewContentByID(viewID) : nullptr;
    if (!element)
        return;
    // A full-screen view returns to its tab first.
    if (element->IsFullScreen())
        m_pViewManager->ShowView(viewID);
    // Read after the return from full screen, which makes the view a shown one, and before
    // MinView, which changes that state.
    const bool wasShown = element->IsShowView();
    m_pViewManager->MinView(viewID);
    if (wasShown && m_pTabCtrl->Count() > 0) {
        const unsigned int shownID = m_pViewManager->ShowLastTabItemView();
        if (shownID != 0)
            Registry()->ExecuteShortcut(shownID);
    }
}

// Asks for a name, puts it on the tab and writes a new saved record. Cancel returns false before
// anything is changed.
bool MainWindow::OnSaveLiveView(unsigned int viewID)
{
    ModifyNameDlg dialog(Text("IDCS_INPUT_NAME"), this);
    dialog.setName(QString());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString name = dialog.getName();
    m_pViewManager->SetItemText(viewID, name);
    // The record starts out as hidden; SaveAllViewState writes the view's state later.
    CViewRecordPack::SaveNewLiveView(viewID, name, CViewElement::SHOW_STATE_HIDE);
    return true;
}

void MainWindow::slot_saveView() { OnSaveLiveView(CurrentViewID()); }

void MainWindow::slot_deleteView()
{
    // The id is kept for all the steps below, because closing the view brings another tab forward
    // and CurrentViewID would then name that one.
    const unsigned int id = CurrentViewID();
    if (!(Vyre_MessageBox::Choice(Text("IDCS_DELETE_CURRENT_LIVE_OR_NOT"), this) & Vyre_MessageBox::Yes))
        return;
    ClosePagetoView(id);
    m_pViewManager->DestroyView(id);
    CViewRecordPack::DeleteSavedView(id);
}

void MainWindow::slot_changName()
{
    const unsigned int id = CurrentViewID();
    ModifyNameDlg dialog(Text("IDCS_CHANGE_NAME"), this);
    dialog.setName(m_pViewManager->GetItemText(id));
    if (dialog.exec() == QDialog::Accepted)
        m_pViewManager->SetItemText(id, dialog.getName());
}

void MainWindow::slot_saveAsMPGroup()
{
    CViewElement* element = m_pViewManager->GetViewContentByID(CurrentViewID());
    if (element && element->m_pViewUI)
        element->m_pViewUI->SaveAsChannelGroup();
}

// Turns a tab into a window of its own at the mouse. The tab menu passes the current view, a drag
// the view that was dragged out.
void MainWindow::FloatView(unsigned int viewID)
{
    QV_ASSERT(viewID != 0);
    if (viewID == 0 || !m_pViewManager->GetViewContentByID(viewID))
        return;
    m_pViewManager->SwitchViewMode(viewID, CViewElement::VIEW_MODE_FLOATING);
    const QSize size(1024, 768);
    m_pViewManager->SetItemPosition(viewID, FloatingPlace::AtMouse(size, this), size);
    Registry()->ExecuteShortcut(m_pViewManager->ShowLastTabItemView());
    // The main window gets its replacement tab first, then the floated view is shown, so the view
    // just moved out is the last one brought up.
    m_pViewManager->ShowView(viewID);
}

void MainWindow::slot_floatView() { FloatView(CurrentViewID()); }
void MainWindow::slot_detachTab(quint32 viewID) { FloatView(viewID); }

void MainWindow::slot_alarmVisible(bool show)
{
    // Remembered apart from the widget's own visibility, because full screen hides the list and
    // LeaveViewFullScreen must know whether to show it again.
    m_bAlarmListVisible = show;
    m_pAlarmInfoWnd->setVisible(show);
}

// Builds the menu anew on each call, so its entries follow the view's present state. The window is
// its parent, but contextMenuEvent deletes it after use; otherwise menus would pile up until the
// window goes.
QluMenu* MainWindow::CreateTabMenu(unsigned int viewID)
{
    CViewElement* element = m_pViewManager ? m_pViewManager->GetViewContentByID(viewID) : nullptr;
    if (!element)
        return nullptr;
    QluMenu* menu = new QluMenu(this);
    menu->addAction(Text("IDCS_CLOSE_VIEW"), this, &MainWindow::slot_closeView);
    if (element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE) {
        const bool saved = CViewRecordPack::IsSaved(viewID);
        // Deleting needs a saved record and a second open tab, so that something is left to show:
        // a saved view alone in the bar gets no such entry.
        if (GetMainFrameOpenTabViewCount() >= 2 && saved)
            menu->addAction(Text("IDCS_DELETE_VIEW"), this, &MainWindow::slot_deleteView);
        menu->addAction(Text("IDCS_SAVE_AS_MP_GROUP"), this, &MainWindow::slot_saveAsMPGroup);
        if (saved)
            menu->addAction(Text("IDCS_CHANGE_NAME"), this, &MainWindow::slot_changName);
        else
            menu->addAction(Text("IDCS_SAVE_VIEW"), this, &MainWindow::slot_saveView);
    }
    if (m_pViewManager->IsCanDraged(viewID))
        menu->addAction(Text("IDCS_FLOAT"), this, &MainWindow::slot_floatView);
    return menu;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* under = childAt(event->pos());
    CTabButton* tab = qobject_cast<CTabButton*>(under);
    // The click may have landed on a child inside the tab button, so the direct parent is tried as
    // well; anything deeper is not recognised.
    if (!tab && under)
        tab = qobject_cast<CTabButton*>(under->parentWidget());
    if (!tab)
        return;
    QluMenu* menu = CreateTabMenu(tab->GetValue());
    if (!menu)
        return;
    menu->exec(event->globalPos());
    delete menu;
}

void MainWindow::SaveAllViewState()
{
    if (!m_pViewManager)
        return;
    for (CViewElement* element : m_pViewManager->GetAllViews())
        CViewRecordPack::SaveViewState(*element);
}

// Builds the saved views and applies the hidden and minimised states; shown and full-screen ones
// wait for ShowHistoryView. A rejected record is passed over and the result is true all the same,
// so one bad entry cannot stop the start.
bool MainWindow::CreateHistoryView()
{
    CCfgItem_TabPage::CIterator views;
    while (views.HasNext()) {
        CCfgItem_TabPage::CItemInfo* view = views.GetNext();
        const unsigned int id = view->m_dwItemID;
        const int kind = view->m_nPageType;
        // The ini file can be edited: a view the program cannot build is left out.
        if (id == 0) {
            LogSkippedView("id 0", id, kind);
            continue;
        }
        // A negative kind is caught here too: -1 becomes 4294967295 in the cast, which has to be
        // in the factory map to pass.
        if (!m_ViewFactoryMap.count(static_cast<unsigned int>(kind))) {
            LogSkippedView("no such kind", id, kind);
            continue;
        }
        // With two records of the same id the first one wins.
        if (m_pViewManager->GetViewContentByID(id)) {
            LogSkippedView("id in use", id, kind);
            continue;
        }
        const unsigned int mode = view->m_dwViewDisplayState;
        if (mode != CViewElement::VIEW_MODE_TABBED && mode != CViewElement::VIEW_MODE_FLOATING) {
            LogSkippedView("no such mode", id, kind);
            continue;
        }
        // A view the logged-in user may not open from the menu is not shown either; it stays in
        // the saved views, untouched, for the users who may.
        if (!MainMenuBar::MayOpenView(static_cast<unsigned int>(kind))) {
            LogSkippedView("the logged-in user may not open it", id, kind);
            continue;
        }
        if (!m_pViewManager->CreateView(id, static_cast<unsigned int>(kind), view->m_strItemName))
            continue;
        m_pViewManager->SwitchViewMode(id, mode);
        m_pViewManager->SetItemPosition(
            id, QPoint(view->m_nLeft, view->m_nTop),
            QSize(view->m_nRight - view->m_nLeft + 1, view->m_nBottom - view->m_nTop + 1));
        if (view->m_nPageDisplayState == CViewElement::SHOW_STATE_HIDE)
            m_pViewManager->HideView(id);
        else if (view->m_nPageDisplayState == CViewElement::SHOW_STATE_MIN)
            m_pViewManager->MinView(id);
    }
    return true;
}

// Brings up what was on show at the last shut-down, and falls back to the function pane when no
// tab would be visible. It must run after CreateHistoryView, which makes the views it looks up.
bool MainWindow::ShowHistoryView()
{
    CCfgItem_TabPage::CIterator views;
    while (views.HasNext()) {
        CCfgItem_TabPage::CItemInfo* view = views.GetNext();
        const unsigned int id = view->m_dwItemID;
        if (!m_pViewManager->GetViewContentByID(id))
            continue; // left out when the views were created
        const int state = view->m_nPageDisplayState;
        if (state == CViewElement::SHOW_STATE_SHOW || state == CViewElement::SHOW_STATE_FULL_SCREEN)
            Registry()->ExecuteShortcut(id);
        // A full-screen view is first shown like any other and then enlarged, so both steps run
        // for it.
        if (state == CViewElement::SHOW_STATE_FULL_SCREEN)
            m_pViewManager->FullScreenView(id);
    }
    // Floating views do not count here: with only those on show, the main window itself would be
    // empty.
    for (CViewElement* element : m_pViewManager->GetAllViews())
        if (element->IsTabbedMode() && (element->IsShowView() || element->IsFullScreen()))
            return true;
    CViewElement* pane = m_pViewManager->GetViewContentByType(CViewElement::VIEW_TYPE_FUNC_PANE);
    if (!pane) {
        DEBUG_ABNORMAL("no function-pane view to show\n");
        return true;
    }
    // A pane that has not been given a mode yet must become a tab before it can be shown in the
    // window.
    if (pane->IsUnknown())
        m_pViewManager->SwitchViewMode(pane->m_dwViewID, CViewElement::VIEW_MODE_TABBED);
    m_pViewManager->ShowView(pane->m_dwViewID);
    Registry()->ExecuteShortcut(pane->m_dwViewID);
    return true;
}

// Follows the view manager's events for tabbed views; floating ones do not touch this window's
// frame. Showing any tabbed view ends the full screen, while a destroyed view ends it only if it
// was the full-screen one, so losing a background tab changes nothing.
void MainWindow::Update(MV_INTERACTION_DEF::event_notify_param event,
                        CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    const unsigned int viewID = static_cast<unsigned int>(event.ullParam1);
    CViewElement* element = m_pViewManager ? m_pViewManager->GetViewContentByID(viewID) : nullptr;
    if (!element || !element->IsTabbedMode())
        return;
    if (event.dwEvent == CMonitorViewManager::EVENT_VIEW_FULL_SCREEN)
        EnterViewFullScreen(viewID);
    else if (m_bViewFullScreen
             && (event.dwEvent == CMonitorViewManager::EVENT_VIEW_SHOWN
                 || (event.dwEvent == CMonitorViewManager::EVENT_VIEW_DESTROY
                     && element->IsFullScreen())))
        LeaveViewFullScreen();
}

void MainWindow::EnterViewFullScreen(unsigned int viewID)
{
    const long window = static_cast<long>(winId());
    if (!m_pMenuBar->isNativeMenuBar())
        m_pMenuBar->hide();
    m_pTabCtrl->hide();
    m_pStatusBar->hide();
    m_pAlarmInfoWnd->hide();
    // The frame's pieces too: the view covers them, and where video made them windows of their
    // own they would show over it.
    SetFramePiecesVisible(false);
    // Set before showFullScreen, so that a resize it causes already uses the full-screen layout.
    m_bViewFullScreen = true;
    m_pFullScreenExitKey->Arm(viewID);
    // Runs once per full screen: a second entry would store the enlarged geometry as the normal
    // one and leave nothing to go back to.
    if (!m_bFullScreenForView && !isMacWindowFullScreen(window)) {
        m_bNormalPosKnown = isVisible() || testAttribute(Qt::WA_Moved);
        m_ptNormalPos = geometry().topLeft();
        m_szNormalSize = size();
        m_bFullScreenForView = true;
        showFullScreen();
        enableMacWindowFullScreen(window);
    }
    // Needed when the window was full screen already: its size does not change, so no resize event
    // would spread the splitter.
    m_pSplitter->setGeometry(0, 0, width(), height());
}

void MainWindow::LeaveViewFullScreen()
{
    // Cleared first, so that resizes caused by the return to normal size lay out the bars again.
    m_bViewFullScreen = false;
    m_pFullScreenExitKey->Disarm();
    // A window full screen before the view was stays so.
    if (m_bFullScreenForView) {
        m_bFullScreenForView = false;
        showNormal();
        if (m_bNormalPosKnown)
            setGeometry(QRect(m_ptNormalPos, m_szNormalSize));
        else
            resize(m_szNormalSize);
        enableMacWindowFullScreen(static_cast<long>(winId()));
    }
    SetFramePiecesVisible(true);
    // The frame laid out again, also when the size does not change (a full screen the
    // window system did not grant gives no resize back).
    QApplication::postEvent(this, new QResizeEvent(size(), size()));
    m_pMenuBar->show();
    m_pTabCtrl->show();
    m_pStatusBar->show();
    if (m_bAlarmListVisible)
        m_pAlarmInfoWnd->show();
}

void MainWindow::Update(QDomDocument& doc, CSyncObservable<QDomDocument&>*)
{
    for (QDomElement element = doc.documentElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.tagName() != QLatin1String("Info_Type"))
            continue;
        if (element.nodeValue() == QLatin1String("Alarm_Manual_Trigger_Param"))
            EnableManualTriggerAlarm();
        return;
    }
}
