/*
 * Lists the live views in a table and keeps three things in step: the view manager's live objects,
 * the saved records and the rows on screen. Showing the dialog rebuilds the rows from the manager;
 * after that the add, rename and delete slots update the affected rows themselves. A row carries
 * its view ID as item data, and the slots use that ID to reach the manager and the records,
 * because the visible number is only a position. The selection slot decides whether rename and
 * delete can be pressed.
 */
#include "OrganizeViewDlg.h"

#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewRecordPack.h"
#include "widgets/ModifyNameDlg.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "Lexa.h"

#include <QHeaderView>
#include <QTreeWidget>

using UiText::Text;

namespace {

// Adds each comparison as 0 or 1, so views of other types do not count towards MAX_LIVE_VIEWS.
int CountLiveViews()
{
    int count = 0;
    for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
        count += element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE;
    return count;
}

} // namespace

OrganizeViewDlg::OrganizeViewDlg(QWidget* parent) : CustomDialog(parent)
{
    setTitle(Text("IDCS_ORGANIZE_LIVE_VIEW"));
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("viewList"));
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({Text("IDCS_SERIAL_NUMBER"), Text("IDCS_LIVE_VIEW_NAME")});
    m_pList->setRootIsDecorated(false);
    // 70 + 270 = 340 pixels, which fits the 385 the list gets at the initial width of 405
    // (resizeEvent takes off 20).
    m_pList->setColumnWidth(0, 70);
    m_pList->setColumnWidth(1, 270);
    m_pAdd = new QluPushButton(Text("IDCS_ADD_VIEW"), this);
    m_pAdd->setObjectName(QStringLiteral("addButton"));
    m_pRename = new QluPushButton(Text("IDCS_RENAME"), this);
    m_pRename->setObjectName(QStringLiteral("renameButton"));
    m_pDelete = new QluPushButton(Text("IDCS_DELETE_VIEW"), this);
    m_pDelete->setObjectName(QStringLiteral("deleteButton"));
    m_pClose = new QluPushButton(Text("IDCS_CLOSE"), this);
    m_pClose->setObjectName(QStringLiteral("closeButton"));
    m_pSeparator = new QWidget(this);
    m_pSeparator->setObjectName(QStringLiteral("organizeSeparator"));
    m_pSeparator->setAttribute(Qt::WA_StyledBackground);
    resize(405, 505);

    connect(m_pAdd, &QluPushButton::clicked, this, &OrganizeViewDlg::slot_addView);
    connect(m_pRename, &QluPushButton::clicked, this, &OrganizeViewDlg::slot_modifyView);
    connect(m_pDelete, &QluPushButton::clicked, this, &OrganizeViewDlg::slot_deleteView);
    connect(m_pClose, &QluPushButton::clicked, this, &OrganizeViewDlg::accept);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            &OrganizeViewDlg::slot_itemSelectionChanged);
}

// Only the list and the separator follow the width; the buttons keep fixed places. The child
// pointers are used unchecked, so the constructor has to create every child before a layout can
// happen.
void OrganizeViewDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    m_pList->setGeometry(10, 50, w - 20, 340);
    m_pAdd->setGeometry(115, 410, 90, 32);
    m_pRename->setGeometry(215, 410, 90, 32);
    m_pDelete->setGeometry(315, 410, 90, 32);
    m_pSeparator->setGeometry(10, 450, w - 20, 2);
    m_pClose->setGeometry(315, 460, 90, 32);
}

void OrganizeViewDlg::AppendRow(unsigned int viewID, const QString& name)
{
    QTreeWidgetItem* row = new QTreeWidgetItem(m_pList);
    // Constructing the item with the list as parent has already inserted it, so the count includes
    // this row: the first one gets 1, not 0.
    row->setText(0, QString::number(m_pList->topLevelItemCount()));
    row->setData(0, Qt::UserRole, viewID);
    row->setText(1, name);
    row->setTextAlignment(0, Qt::AlignCenter);
    row->setTextAlignment(1, Qt::AlignCenter);
}

void OrganizeViewDlg::Renumber()
{
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        m_pList->topLevelItem(i)->setText(0, QString::number(i + 1));
}

void OrganizeViewDlg::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    // Without the clearing, a second show would list each view twice.
    m_pList->clear();
    for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
        if (element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE)
            AppendRow(element->m_dwViewID, element->m_strViewName);
    if (!m_pList->currentItem()) {
        m_pRename->setEnabled(false);
        m_pDelete->setEnabled(false);
    }
}

void OrganizeViewDlg::slot_addView()
{
    // Checked before the name is asked for: with 20 live views the operator gets the error at
    // once, with 19 one more can be added.
    if (CountLiveViews() >= MAX_LIVE_VIEWS) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"), this);
        return;
    }
    ModifyNameDlg dialog(Text("IDCS_INPUT_NAME"), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.getName();
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    // An ID of 0 means none could be had; it is tested first, so CreateView is not called with it.
    // The record and the row follow only after a successful creation, so a failure leaves neither
    // behind.
    const unsigned int viewID = manager->NewViewID();
    // A saved view without its view would come back at every start as one no one can open.
    if (viewID == 0 || !manager->CreateView(viewID, CViewElement::VIEW_TYPE_LIVE, name, 1)) {
        Vyre_MessageBox::Error(Text("IDCS_NO_NEW_VIEW_ID"), this);
        return;
    }
    manager->SetItemText(viewID, name);
    CViewRecordPack::SaveNewLiveView(viewID, name, CViewElement::SHOW_STATE_MIN);
    AppendRow(viewID, name);
}

void OrganizeViewDlg::slot_modifyView()
{
    QTreeWidgetItem* row = m_pList->currentItem();
    if (!row)
        return;
    const unsigned int viewID = row->data(0, Qt::UserRole).toUInt();
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    ModifyNameDlg dialog(Text("IDCS_CHANGE_NAME"), this);
    dialog.setName(manager->GetItemText(viewID));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The manager and the row are set separately: the row holds its own copy of the name and would
    // show the old one until the next show.
    manager->SetItemText(viewID, dialog.getName());
    row->setText(1, dialog.getName());
}

void OrganizeViewDlg::slot_deleteView()
{
    // A yes-or-no question: the answer that deletes must be one the box offers.
    if (!(Vyre_MessageBox::Choice(Text("IDCS_SURE_DELETE_LIVE_VIEW"), this) & Vyre_MessageBox::Yes))
        return;
    QTreeWidgetItem* row = m_pList->currentItem();
    if (!row)
        return;
    // Copied out now because the row is deleted before the slot ends.
    const unsigned int viewID = row->data(0, Qt::UserRole).toUInt();
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    CViewElement* element = manager->GetViewContentByID(viewID);
    if (!element)
        return;
    if (element->IsUnknown())
        manager->SwitchViewMode(viewID, CViewElement::VIEW_MODE_TABBED);
    // Read before MinView, since the steps below depend on the state before the view was closed.
    // Deleting a view that was not shown leaves the view on screen alone.
    const bool wasShown = element->IsShowView();
    manager->MinView(viewID);
    if (wasShown) {
        // 0 means no other view was brought up, and then no shortcut is run.
        const unsigned int shownID = manager->ShowLastTabItemView();
        if (shownID != 0)
            CFunPageShortcutManager::GetInstance()->ExecuteShortcut(shownID);
    }
    manager->DestroyView(viewID);
    CViewRecordPack::DeleteSavedView(viewID);
    // Deleting the item also takes it out of the tree, so Renumber sees only the remaining rows:
    // with 2 of 1, 2, 3 gone, the old 3 becomes 2.
    delete row;
    Renumber();
}

// Both buttons go off first, so an empty selection needs no branch of its own. Rename needs
// exactly one selected row and a saved record for the current one; delete needs at least one
// selected row.
void OrganizeViewDlg::slot_itemSelectionChanged()
{
    m_pRename->setEnabled(false);
    m_pDelete->setEnabled(false);
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.size() == 1) {
        m_pDelete->setEnabled(true);
        QTreeWidgetItem* row = m_pList->currentItem();
        m_pRename->setEnabled(row && CViewRecordPack::IsSaved(row->data(0, Qt::UserRole).toUInt()));
    } else if (selected.size() > 1) {
        m_pDelete->setEnabled(true);
    }
}
