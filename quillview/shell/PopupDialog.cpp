/*
 * Frames one floating view and turns user actions on the window into calls to the view manager,
 * with m_dwViewID as the key. The constructor looks up the view's top window and registers as an
 * observer; that window is placed once it arrives as a child, and again on each resize. Full
 * screen runs the other way: the manager's events reach Update, which saves or restores the
 * geometry and switches the look. The menu slots and closeEvent look the view up afresh, since it
 * may have gone in the meantime.
 */
#include "PopupDialog.h"

#include "skin/SkinPictures.h"
#include "CMonitorViewManager.h"
#include "CViewElement.h"
#include "CViewRecordPack.h"
#include "CViewTopWidget.h"
#include "CViewUIManagerBase.h"
#include "FullScreenExitKey.h"
#include "widgets/ModifyNameDlg.h"
#include "widgets/StretchImage.h"
#include "widgets/QluButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "Lexa.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The title strip's pictures end exactly at this height: 42 + 13 for the tab strip, 9 + 46 for the
// tab picture.
const int TITLE_HEIGHT = 55;
// Presses at y 0 to 34 start a drag, while double clicks count down to y 54.
const int MOVE_ZONE = 35;

} // namespace

PopupDialog::PopupDialog(unsigned int viewId, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_bMoving(false), m_dwViewID(viewId), m_pViewTopWnd(nullptr),
      m_bFullScreen(false), m_pFullScreenExitKey(new FullScreenExitKey(this)), m_ptSavedPos(0, 0),
      m_szSavedSize(-1, -1)
{
    // Siblings made later are stacked above earlier ones: the corners lie over the middle piece,
    // the tab picture over the strip, and the title and menu button over the tab picture.
    m_pBottom = new StretchImage(SkinPicture::FrameBottom, this);
    m_pLeft = new StretchImage(SkinPicture::FrameL, this);
    m_pRight = new StretchImage(SkinPicture::FrameR, this);
    m_pMiddle = new StretchImage(SkinPicture::FrameMiddle, this);
    m_pLeftTop = new StretchImage(SkinPicture::FrameLTop, this);
    m_pRightTop = new StretchImage(SkinPicture::FrameRTop, this);
    m_pTabStrip = new StretchImage(SkinPicture::TabBottom, this);
    m_pTabPicture = new StretchImage(SkinPicture::TabSelect, this);
    m_pTitle = new QLabel(this);
    m_pTitle->setObjectName(QStringLiteral("floatingTitle"));
    m_pTitle->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pMenuBtn = new QluButton(this);
    m_pMenuBtn->setObjectName(QStringLiteral("floatingMenuButton"));
    m_pMenu = new QMenu(m_pMenuBtn);
    m_pMenuBtn->setMenu(m_pMenu);
    connect(m_pMenu, &QMenu::aboutToShow, this, &PopupDialog::slot_aboutToShow);

    setWindowTitle(LANGUAGE_SRC_GetResourceString("IDCS_SOFTWARE_NAME"));
    setMinimumSize(1024, 768);
    setAcceptDrops(true);

    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    m_pTitle->setText(manager->GetItemText(viewId));
    CViewElement* element = manager->GetViewContentByID(viewId);
    // The pointer is only remembered here, for childEvent to recognise. Without an element or its
    // UI it stays null, and PlaceViewTopWindow does nothing.
    if (element && element->m_pViewUI)
        m_pViewTopWnd = element->m_pViewUI->GetViewTopWnd();
    manager->AddObserver(this);
}

PopupDialog::~PopupDialog()
{
    if (CMonitorViewManager::HasInstance())
        CMonitorViewManager::GetInstance()->DeleteObserver(this);
}

void PopupDialog::setTabText(const QString& text) { m_pTitle->setText(text); }
QString PopupDialog::tabText() const { return m_pTitle->text(); }

// Adding a child changes no size, so no resize event would place the view when it moves in.
void PopupDialog::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // The view's top window moves in after construction.
    if (event->added() && event->child() == m_pViewTopWnd)
        PlaceViewTopWindow();
}

void PopupDialog::PlaceViewTopWindow()
{
    // The parent check leaves the view's window alone before it moves in and after another parent
    // has taken it.
    if (!m_pViewTopWnd || m_pViewTopWnd->parentWidget() != this)
        return;
    // At 1024 x 768 the view gets 1014 x 708 at (5, 55), which leaves 5 pixels of frame at the
    // left, right and bottom. In full screen the same size gives 1014 x 763 at (5, 5), down to the
    // lower edge, because the bottom piece is hidden then.
    const int w = width();
    const int h = height();
    if (m_bFullScreen)
        m_pViewTopWnd->setGeometry(5, 5, w - 10, h - 5);
    else
        m_pViewTopWnd->setGeometry(5, TITLE_HEIGHT, w - 10, h - TITLE_HEIGHT - 5);
}

void PopupDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pMiddle->setGeometry(0, 0, w, TITLE_HEIGHT);
    m_pBottom->setGeometry(0, h - 5, w, 5);
    m_pLeft->setGeometry(0, 2, 5, h - 4);
    m_pRight->setGeometry(w - 5, 2, 5, h - 4);
    // The corners need 500 + 340 = 840 pixels, so they don't overlap at the minimum width of 1024;
    // there the middle piece shows from x 500 to 684.
    m_pLeftTop->setGeometry(0, 0, 500, TITLE_HEIGHT);
    m_pRightTop->setGeometry(w - 340, 0, 340, TITLE_HEIGHT);
    m_pTabStrip->setGeometry(5, 42, w - 10, 13);
    m_pTabPicture->setGeometry(200, 9, 130, 46);
    m_pTitle->setGeometry(200, 9, 130, 46);
    // The button ends where the tab does: 301 + 29 = 200 + 130 = 330.
    m_pMenuBtn->setGeometry(301, 18, 29, 24);
    PlaceViewTopWindow();
}

// The left and right pieces are left as they are, since the view keeps 5 pixels free for them on
// both sides in full screen too.
void PopupDialog::SetFullScreenLook(bool fullScreen)
{
    const bool visible = !fullScreen;
    m_pTabStrip->setVisible(visible);
    m_pTabPicture->setVisible(visible);
    m_pTitle->setVisible(visible);
    m_pMenuBtn->setVisible(visible);
    // The pieces a full-screen view covers go with it: once video cells have made them
    // windows of their own, they may be stacked over the view and its pictures.
    for (StretchImage* piece : {m_pMiddle, m_pLeftTop, m_pRightTop, m_pBottom})
        piece->setVisible(visible);
}

void PopupDialog::slot_aboutToShow()
{
    // The menu is rebuilt at each opening because saving or deleting the view changes which
    // entries apply. If the view is gone, it stays empty.
    m_pMenu->clear();
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    if (!element)
        return;
    if (element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE) {
        const bool saved = CViewRecordPack::IsSaved(m_dwViewID);
        if (saved)
            m_pMenu->addAction(LANGUAGE_SRC_GetResourceString("IDCS_DELETE_VIEW"), this,
                               &PopupDialog::slot_deleteView);
        m_pMenu->addAction(LANGUAGE_SRC_GetResourceString("IDCS_SAVE_AS_MP_GROUP"), this,
                           &PopupDialog::slot_saveAsMPGroup);
        if (saved)
            m_pMenu->addAction(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_NAME"), this,
                               &PopupDialog::slot_changName);
        else
            m_pMenu->addAction(LANGUAGE_SRC_GetResourceString("IDCS_SAVE_VIEW"), this,
                               &PopupDialog::slot_saveView);
    }
    m_pMenu->addAction(LANGUAGE_SRC_GetResourceString("IDCS_TAB_VIEW"), this,
                       &PopupDialog::slot_tabView);
    m_pMenu->addAction(QStringLiteral("1024 X 768"), this, &PopupDialog::slot_1024_X_768);
}

// Returns false only when the name dialog is not accepted, and then nothing has changed;
// closeEvent decides by this whether to keep the view.
bool PopupDialog::SaveAsNewView(const char* titleId)
{
    ModifyNameDlg dialog(LANGUAGE_SRC_GetResourceString(titleId), this);
    dialog.setName(QString());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString name = dialog.getName();
    CViewRecordPack::SaveNewLiveView(m_dwViewID, name, CViewElement::SHOW_STATE_HIDE);
    CMonitorViewManager::GetInstance()->SetItemText(m_dwViewID, name);
    setTabText(name);
    return true;
}

void PopupDialog::slot_saveView() { SaveAsNewView("IDCS_INPUT_NAME"); }

void PopupDialog::slot_changName()
{
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    ModifyNameDlg dialog(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_NAME"), this);
    dialog.setName(manager->GetItemText(m_dwViewID));
    if (dialog.exec() != QDialog::Accepted)
        return;
    manager->SetItemText(m_dwViewID, dialog.getName());
    // The title label holds its own copy of the name, and Update does not follow name changes, so
    // both are set.
    setTabText(dialog.getName());
}

void PopupDialog::slot_deleteView()
{
    if (!(Vyre_MessageBox::Choice(LANGUAGE_SRC_GetResourceString("IDCS_ASK_DELETE_LIVE_VIEW"), this)
          & Vyre_MessageBox::Yes))
        return;
    // The ID is copied so that the calls after MinView don't depend on this window's fields. The
    // record is deleted last, when the view itself has been destroyed.
    const unsigned int viewID = m_dwViewID;
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    manager->MinView(viewID);
    manager->DestroyView(viewID); // this window goes later, from the event loop
    CViewRecordPack::DeleteSavedView(viewID);
}

void PopupDialog::slot_saveAsMPGroup()
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    if (element && element->m_pViewUI)
        element->m_pViewUI->SaveAsChannelGroup();
}

void PopupDialog::slot_tabView()
{
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    // The tab shown now makes room first. If its view is full screen, ShowView takes it out of
    // that state before HideView, so the main window is not left in full screen for a hidden view.
    unsigned int shownID = 0;
    if (manager->GetTabShowViewID(shownID)) {
        CViewElement* shown = manager->GetViewContentByID(shownID);
        if (shown && shown->IsFullScreen())
            manager->ShowView(shownID);
        manager->HideView(shownID);
    }
    const unsigned int viewID = m_dwViewID;
    manager->SwitchViewMode(viewID, CViewElement::VIEW_MODE_TABBED);
    manager->ShowView(viewID);
}

// This is also the minimum size, so the entry shrinks the window as far as it goes.
void PopupDialog::slot_1024_X_768() { resize(1024, 768); }

void PopupDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() < MOVE_ZONE) {
        m_bMoving = true;
        // The offset is taken from the frame's corner because move() places the frame of a
        // top-level window. With the frame at (500, 300), a press at (510, 320) gives (10, 20);
        // dragging to (600, 400) then moves the frame to (590, 380).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PopupDialog::mouseMoveEvent(QMouseEvent* event)
{
    // The comparison is exact: holding a second button as well pauses the drag.
    if (event->buttons() == Qt::LeftButton && m_bMoving) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void PopupDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing whichever button ends the drag.
    m_bMoving = false;
    QWidget::mouseReleaseEvent(event);
}

void PopupDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->pos().y() < TITLE_HEIGHT) {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        // Returning here matters: the base class's double-click handler calls mousePressEvent,
        // which could start a drag.
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PopupDialog::Update(MV_INTERACTION_DEF::event_notify_param event,
                         CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    const unsigned int viewID = static_cast<unsigned int>(event.ullParam1);
    // Only this window's own view takes it into or out of full screen.
    if (viewID != m_dwViewID)
        return;
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(viewID);
    if (!element || !element->IsFloatingMode())
        return;
    // The flag makes a repeated event harmless: a second pass would save the full-screen geometry
    // over the normal one.
    if (event.dwEvent == CMonitorViewManager::EVENT_VIEW_FULL_SCREEN && !m_bFullScreen) {
        // Set before showFullScreen, because a resize during that call runs PlaceViewTopWindow,
        // which reads the flag.
        m_bFullScreen = true;
        m_pFullScreenExitKey->Arm(viewID);
        m_ptSavedPos = geometry().topLeft();
        m_szSavedSize = size();
        SetFullScreenLook(true);
        showFullScreen();
        PlaceViewTopWindow();
    } else if (event.dwEvent == CMonitorViewManager::EVENT_VIEW_SHOWN && m_bFullScreen) {
        // A shown event matters only as the end of full screen; otherwise it passes without
        // effect.
        m_bFullScreen = false;
        m_pFullScreenExitKey->Disarm();
        // The window leaves the full-screen state first, so that the saved geometry applies to a
        // normal window.
        showNormal();
        setGeometry(QRect(m_ptSavedPos, m_szSavedSize));
        SetFullScreenLook(false);
        PlaceViewTopWindow();
    }
}

void PopupDialog::closeEvent(QCloseEvent* event)
{
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    const unsigned int viewID = m_dwViewID;
    // A saved view is only minimised and stays with the manager, so there is nothing to ask.
    if (CViewRecordPack::IsSaved(viewID)) {
        manager->MinView(viewID);
        event->accept();
        return;
    }
    const int answer = Vyre_MessageBox::message(
        LANGUAGE_SRC_GetResourceString("IDCS_ASK_SAVE_VIEW"),
        Vyre_MessageBox::Yes | Vyre_MessageBox::No | Vyre_MessageBox::Cancel,
        Vyre_MessageBox::QuestionIcon, this);
    if (answer == Vyre_MessageBox::Cancel) {
        event->ignore();
        return;
    }
    // After No the name dialog is skipped, as the right-hand side is not evaluated.
    const bool saved = answer == Vyre_MessageBox::Yes && SaveAsNewView("IDCS_CHANGE_NAME");
    manager->MinView(viewID);
    // An unsaved view has no record to come back from, so it is destroyed after being minimised.
    if (!saved)
        manager->DestroyView(viewID);
    event->accept();
}
