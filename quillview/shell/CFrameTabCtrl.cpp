/*
 * Runs a strip of tabs, each carrying a view's ID as its value, and turns clicks, menu choices and
 * drags into signals for its owner. Changes to the list or the selection end in repairPosition,
 * which works out the run of tabs shown from m_nCurPos and m_nFirstShown. SelectItem itself emits
 * nothing; the click and menu slots add sgTabChanged. A drag goes from press to move to release
 * through m_bDragArmed and m_bDragging, and ClearDrag ends it.
 */
#include "CFrameTabCtrl.h"

#include "skin/SkinPictures.h"
#include "CMonitorViewManager.h"
#include "CTabButton.h"
#include "CViewElement.h"
#include "CViewTopWidget.h"
#include "CViewUIManagerBase.h"
#include "GhostWindow.h"
#include "widgets/StretchImage.h"
#include "widgets/QluButton.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

namespace {

} // namespace

CFrameTabCtrl::CFrameTabCtrl(QWidget* parent)
    : QWidget(parent), m_dwCurValue(0), m_nCurPos(0), m_dwDragValue(0), m_bDragging(false),
      m_bDragArmed(false), m_nFirstShown(0)
{
    setMinimumSize(800, 46);
    m_pAddBtn = new QluButton(this);
    m_pAddBtn->setObjectName(QStringLiteral("tabAddButton"));
    m_pListBtn = new QluButton(this);
    m_pListBtn->setObjectName(QStringLiteral("tabListButton"));
    m_pMenu = new QMenu(this);
    m_pListBtn->setMenu(m_pMenu);
    m_pListBtn->hide();
    m_pBottom = new StretchImage(SkinPicture::TabBottom, this);
    // Created without a parent, unlike the other widgets here, so the destructor has to delete it.
    m_pGhost = new GhostWindow;
    m_pGhost->hide();
    connect(m_pAddBtn, &QluButton::clicked, this, &CFrameTabCtrl::sgAddTab);
    connect(m_pMenu, &QMenu::triggered, this, &CFrameTabCtrl::slot_menuSelect);
    repairPosition();
}

CFrameTabCtrl::~CFrameTabCtrl()
{
    qDeleteAll(m_TabList);
    m_TabList.clear();
    delete m_pGhost;
}

CTabButton* CFrameTabCtrl::FindTab(quint32 value) const
{
    for (CTabButton* tab : m_TabList)
        if (tab->GetValue() == value)
            return tab;
    return nullptr;
}

void CFrameTabCtrl::InsertItem(quint32 value, const QString& text, const QIcon& icon)
{
    CTabButton* tab = new CTabButton(text, icon, this);
    tab->SetValue(value);
    connect(tab, &CTabButton::sgSelectSignal, this, &CFrameTabCtrl::slot_selectTab);
    connect(tab, &CTabButton::sgCloseSignal, this, &CFrameTabCtrl::slot_closeTab);
    // The tab must be in the list before SelectItem, which looks it up there.
    m_TabList.append(tab);
    SelectItem(value);
    updateMenu();
    repairPosition();
}

void CFrameTabCtrl::DeleteItem(quint32 value)
{
    CTabButton* tab = FindTab(value);
    if (!tab)
        return;
    m_TabList.removeOne(tab);
    delete tab;
    // The current value stays; its position follows the list.
    m_nCurPos = -1;
    // If the deleted tab was the current one, nothing matches and the position stays -1, which
    // makes repairPosition go back to the first tab.
    for (int i = 0; i < m_TabList.size(); ++i)
        if (m_TabList[i]->GetValue() == m_dwCurValue)
            m_nCurPos = i;
    updateMenu();
    repairPosition();
}

void CFrameTabCtrl::DeleteAllItem()
{
    qDeleteAll(m_TabList);
    m_TabList.clear();
    updateMenu();
    repairPosition();
}

// Returns the value that was current before the call. For an unknown value nothing changes and the
// current value comes back.
quint32 CFrameTabCtrl::SelectItem(quint32 value)
{
    if (value == m_dwCurValue)
        return value;
    CTabButton* found = FindTab(value);
    if (!found)
        return m_dwCurValue;
    for (CTabButton* tab : m_TabList)
        tab->SetSelected(false);
    found->SetSelected(true);
    m_nCurPos = m_TabList.indexOf(found);
    const quint32 previous = m_dwCurValue;
    m_dwCurValue = found->GetValue();
    repairPosition();
    return previous;
}

// Returns the value now selected, not the previous one as SelectItem does; 0 when there are no
// tabs.
quint32 CFrameTabCtrl::SelectLastItem()
{
    if (m_TabList.isEmpty())
        return 0;
    const quint32 value = m_TabList.last()->GetValue();
    SelectItem(value);
    return value;
}

bool CFrameTabCtrl::FindItem(quint32 value) const { return FindTab(value) != nullptr; }

void CFrameTabCtrl::SetTabWindowText(quint32 value, const QString& text)
{
    if (CTabButton* tab = FindTab(value))
        tab->SetTitle(text);
    updateMenu();
}

void CFrameTabCtrl::HideAddButton() { m_pAddBtn->hide(); }

// Reaches only the tabs present at the call; InsertItem does not hide the button of a later one.
void CFrameTabCtrl::HideCloseBtn()
{
    for (CTabButton* tab : m_TabList)
        tab->closeButton()->hide();
}

void CFrameTabCtrl::slot_selectTab(quint32 dwData)
{
    // A click on the tab already current still emits, with both values equal.
    const quint32 previous = SelectItem(dwData);
    emit sgTabChanged(previous, dwData);
}

void CFrameTabCtrl::slot_menuSelect(QAction* action)
{
    // updateMenu builds the actions in tab order, so an action's index is also its tab's index.
    const int position = m_MenuActions.indexOf(action);
    if (position < 0 || position >= m_TabList.size())
        return;
    const quint32 previous = SelectItem(m_TabList[position]->GetValue());
    emit sgTabChanged(previous, m_dwCurValue);
}

void CFrameTabCtrl::slot_closeTab(quint32 dwData)
{
    // The main window closes the page and selects the tab to show before this returns.
    emit sgCloseTab(dwData);
}

void CFrameTabCtrl::updateMenu()
{
    // Clearing the menu deletes the actions it owns, so the list of pointers to them has to be
    // emptied along with it.
    m_pMenu->clear();
    m_MenuActions.clear();
    for (CTabButton* tab : m_TabList)
        m_MenuActions.append(m_pMenu->addAction(tab->GetIcon(), tab->text()));
}

// Scrolls by whole tabs: it first settles the index of the first tab shown, then places tabs from
// there and hides the rest.
void CFrameTabCtrl::repairPosition()
{
    const int h = height();
    const int w = width();
    const int n = m_TabList.size();
    if (n == 0) {
        m_pListBtn->hide();
        m_pAddBtn->setGeometry(FIRST_TAB_X, h - 37, 43, 37);
        return;
    }
    // Keeps 250 pixels at the right free of tab starts: a width of 800 leaves 550, and 250 or less
    // leaves 0 rather than a negative number.
    const int room = w > 250 ? w - 250 : 0;
    const int fit = room / TAB_STEP;
    int& s = m_nFirstShown;
    if (fit > n) {
        s = 0;
    } else {
        // Moves the window of tabs just far enough to hold the current one. With fit 4, first
        // shown 0 and current 5, the first becomes 5 - 4 + 1 = 2, so tabs 2 to 5 are in the
        // window.
        const int c = m_nCurPos;
        if (c < s)
            s = c < 0 ? 0 : c;
        else if (c >= s + fit)
            s = c - fit + 1;
        else
            while (s > 0 && n - s < fit)
                --s;
    }
    bool anyHidden = false;
    for (int i = 0; i < s && i < n; ++i) {
        m_TabList[i]->hide();
        anyHidden = true;
    }
    int x = FIRST_TAB_X;
    for (int i = s; i < n; ++i) {
        CTabButton* tab = m_TabList[i];
        // x doesn't advance for a hidden tab, so the tabs after it are hidden too and the add
        // button lands right behind the last one shown.
        if (x + 43 > room) {
            tab->hide();
            anyHidden = true;
            continue;
        }
        tab->move(x, h - CTabButton::TAB_HEIGHT);
        tab->show();
        x += TAB_STEP;
    }
    m_pListBtn->setVisible(anyHidden);
    m_pAddBtn->setGeometry(x, h - 37, 43, 37);
}

void CFrameTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pBottom->setGeometry(0, h - 13, w, 13);
    // The button ends at h - 37 + 24 = h - 13, exactly where the bottom strip begins.
    m_pListBtn->setGeometry(w - 35, h - 37, 29, 24);
    repairPosition();
}

void CFrameTabCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_ptPress = event->pos();
    m_bDragging = false;
    // childAt gives the innermost widget, which may be a part of a tab, so the parent is tried as
    // well.
    QWidget* child = childAt(event->pos());
    CTabButton* tab = qobject_cast<CTabButton*>(child);
    if (!tab && child)
        tab = qobject_cast<CTabButton*>(child->parentWidget());
    if (!tab)
        return;
    m_dwDragValue = tab->GetValue();
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    CViewElement* element = manager->GetViewContentByID(m_dwDragValue);
    QWidget* top = element && element->m_pViewUI ? element->m_pViewUI->GetViewTopWnd() : nullptr;
    if (!top)
        return;
    // A drag is armed only for a view that has a top widget and that the manager allows to be
    // dragged.
    m_bDragArmed = manager->IsCanDraged(m_dwDragValue);
    if (m_bDragArmed)
        m_pGhost->setDragWidget(top);
}

void CFrameTabCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_bDragArmed)
        return;
    // The distance is the sum of both axes: with a threshold of 10, a move of 6 across and 4 down
    // starts the drag. Once started, moving back does not cancel it.
    if (!m_bDragging
        && (event->pos() - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
        m_bDragging = true;
        m_pGhost->show();
        setCursor(Qt::SizeAllCursor);
    }
    if (m_bDragging)
        m_pGhost->move(event->globalPos());
}

void CFrameTabCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bDragArmed && m_bDragging) {
        const QPoint drop = event->globalPos();
        const QRect onScreen(mapToGlobal(QPoint(0, 0)), size());
        bool onTabBar = onScreen.contains(drop);
        // Walks up from the widget under the pointer, so a drop on another window's tab strip
        // doesn't detach the tab either.
        for (QWidget* w = QApplication::widgetAt(drop); w && !onTabBar; w = w->parentWidget())
            onTabBar = qobject_cast<CFrameTabCtrl*>(w) != nullptr;
        if (!onTabBar) {
            const QPoint place = m_pGhost->pos();
            // With a single tab the whole window moves and no detach is signalled.
            if (m_TabList.size() == 1) {
                window()->move(place);
            } else {
                const quint32 value = m_dwDragValue;
                emit OnDetachTab(value);
                // Looked up after the signal, because its receiver may have given the view a new
                // parent; the window moved is the one holding the view once the emit returns.
                CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(value);
                QWidget* top =
                    element && element->m_pViewUI ? element->m_pViewUI->GetViewTopWnd() : nullptr;
                if (top && top->parentWidget())
                    top->parentWidget()->move(place);
            }
        }
    }
    // Runs on the release of any button, so letting go of another one also ends a drag.
    ClearDrag();
}

void CFrameTabCtrl::ClearDrag()
{
    setCursor(Qt::ArrowCursor);
    m_bDragArmed = false;
    m_bDragging = false;
    m_dwDragValue = 0;
    m_pGhost->hide();
}
