/*
 * Moves checked leaves between two trees and keeps m_LeftItems and m_RightItems in step with the
 * moves. A click in a tree scans that side's list to set its move button; the button's slot calls
 * MoveChecked with both lists and the search method that finds the new parent. Only leaves
 * registered in the lists take part, so a derived page must register those it adds. Items are
 * moved, not copied, so pointers to them stay valid.
 */
#include "TreeItemExchangeBaseDlg.h"

#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"

#include <QResizeEvent>
#include <QTreeWidgetItem>

namespace {

// An item without a check state gives an invalid QVariant, which reads as 0, Qt::Unchecked. A
// partly checked item does not count as checked either.
bool IsChecked(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Accepts null because topLevelItem(0) returns null for an empty tree.
void Uncheck(QTreeWidgetItem* item)
{
    if (item)
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
}

} // namespace

TreeItemExchangeBaseDlg::TreeItemExchangeBaseDlg(QWidget* parent)
    : TitleLineViewBase(parent, false), m_nRole1(Qt::UserRole + 1), m_nRole2(Qt::UserRole + 2),
      m_nRole3(Qt::UserRole + 3), m_nRole4(Qt::UserRole + 4)
{
    // The arrows and trees are children of the page, created after the body and so stacked above
    // it; resizeEvent places them in page coordinates.
    m_pMoveLeftBtn = new QluPushButton(QStringLiteral("<<"), this);
    m_pMoveLeftBtn->setObjectName(QStringLiteral("moveLeftButton"));
    m_pMoveRightBtn = new QluPushButton(QStringLiteral(">>"), this);
    m_pMoveRightBtn->setObjectName(QStringLiteral("moveRightButton"));
    m_pLeftTree = new CheckBoxTreeWidget(this);
    m_pLeftTree->setObjectName(QStringLiteral("leftTree"));
    m_pRightTree = new CheckBoxTreeWidget(this);
    m_pRightTree->setObjectName(QStringLiteral("rightTree"));
    // From here on clicks in the trees enable the buttons; a check state set by code alone does
    // not.
    m_pMoveLeftBtn->setEnabled(false);
    m_pMoveRightBtn->setEnabled(false);
    m_pOKBtn->setParent(this);
    m_pCancelBtn->setParent(this);
    connect(m_pMoveRightBtn, &QluPushButton::clicked, this, &TreeItemExchangeBaseDlg::slot_MoveToRight);
    connect(m_pMoveLeftBtn, &QluPushButton::clicked, this, &TreeItemExchangeBaseDlg::slot_MoveToLeft);
    connect(m_pLeftTree, &CheckBoxTreeWidget::itemClicked, this,
            &TreeItemExchangeBaseDlg::slot_lItemClicked);
    connect(m_pRightTree, &CheckBoxTreeWidget::itemClicked, this,
            &TreeItemExchangeBaseDlg::slot_rItemClicked);
}

QTreeWidgetItem* TreeItemExchangeBaseDlg::searchItemLeftParent(QTreeWidgetItem* item)
{
    const QVariant key = item->data(0, m_nRole4);
    for (QTreeWidgetItem* parent : m_LeftParents)
        if (parent->data(0, m_nRole2) == key)
            return parent;
    return nullptr;
}

QTreeWidgetItem* TreeItemExchangeBaseDlg::searchItemRightParent(QTreeWidgetItem*)
{
    // The item is ignored, since chosen leaves share one root whatever their parent on the left
    // was.
    return m_pRightTree->topLevelItem(0);
}

void TreeItemExchangeBaseDlg::MoveChecked(
    QList<QTreeWidgetItem*>& from, QList<QTreeWidgetItem*>& to, CheckBoxTreeWidget* toTree,
    QTreeWidgetItem* (TreeItemExchangeBaseDlg::*target)(QTreeWidgetItem*))
{
    // The loop runs over a copy because removeOne changes the source list. With leaves a, b, c and
    // a and c checked, from ends as b, and to gains a, then c.
    const QList<QTreeWidgetItem*> items = from;
    for (QTreeWidgetItem* item : items) {
        // An item without a parent is skipped, as the removal below goes through the parent.
        if (!IsChecked(item) || !item->parent())
            continue;
        from.removeOne(item);
        // Must come before the insertion: Qt does not add an item that still belongs to a parent
        // or a tree. removeChild leaves the item alive.
        item->parent()->removeChild(item);
        to.append(item);
        if (QTreeWidgetItem* parent = (this->*target)(item))
            parent->addChild(item);
        else
            toTree->addTopLevelItem(item);
        // Otherwise the leaf would arrive checked and go straight back at the next press of the
        // opposite button.
        Uncheck(item);
    }
}

void TreeItemExchangeBaseDlg::slot_MoveToRight()
{
    MoveChecked(m_LeftItems, m_RightItems, m_pRightTree,
                &TreeItemExchangeBaseDlg::searchItemRightParent);
    // MoveChecked unchecks just the leaves it moved, so the check on the first top-level item is
    // cleared separately.
    Uncheck(m_pLeftTree->topLevelItem(0));
    m_pMoveRightBtn->setEnabled(false);
}

void TreeItemExchangeBaseDlg::slot_MoveToLeft()
{
    MoveChecked(m_RightItems, m_LeftItems, m_pLeftTree,
                &TreeItemExchangeBaseDlg::searchItemLeftParent);
    Uncheck(m_pRightTree->topLevelItem(0));
    m_pMoveLeftBtn->setEnabled(false);
}

bool TreeItemExchangeBaseDlg::AnyChecked(const QList<QTreeWidgetItem*>& items)
{
    // Looks at the registered leaves, not at the tree, so a checked parent counts for nothing
    // unless a leaf is checked too.
    for (const QTreeWidgetItem* item : items)
        if (IsChecked(item))
            return true;
    return false;
}

void TreeItemExchangeBaseDlg::slot_lItemClicked(QTreeWidgetItem*, int)
{
    // The whole list is scanned instead of the clicked item: unchecking one of two checked leaves
    // must leave the button enabled.
    m_pMoveRightBtn->setEnabled(AnyChecked(m_LeftItems));
}

void TreeItemExchangeBaseDlg::slot_rItemClicked(QTreeWidgetItem*, int)
{
    m_pMoveLeftBtn->setEnabled(AnyChecked(m_RightItems));
}

void TreeItemExchangeBaseDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    const int h = event->size().height();
    // Half the tree height, so the arrows follow the trees as the page grows. For h = 615 the
    // trees are 400 high and end at y 559, b is 200, the arrows sit at 330 and 388, and OK and
    // Cancel at 570.
    const int b = (h - 215) / 2;
    m_pLeftTree->setGeometry(105, 159, 350, h - 215);
    m_pRightTree->setGeometry(505, 159, 350, h - 215);
    m_pMoveLeftBtn->setGeometry(463, b + 130, 34, 24);
    m_pMoveRightBtn->setGeometry(463, b + 188, 34, 24);
    m_pOKBtn->setGeometry(775, h - 45, 90, 32);
    m_pCancelBtn->setGeometry(660, h - 45, 90, 32);
}
