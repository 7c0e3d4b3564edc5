/*
 * Shares one item model between a combo box and the tree in its drop-down. Mouse presses and
 * releases on the tree pass through eventFilter first, which swallows those over an expand
 * indicator and leaves the rest to the combo box.
 */
#include "QluComboBoxTree.h"

#include "CheckBoxTreeWidgetDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QTreeView>

QluComboBoxTree::QluComboBoxTree(QWidget* parent)
    : QluComboBox(parent)
    , m_pTreeView(nullptr)
    , m_pModel(nullptr)
    , m_bPress(false)
{
    setIconSize(QSize(28, 28));
    m_pTreeView = new QTreeView(this);
    m_pTreeView->setIconSize(QSize(32, 32));
    m_pTreeView->header()->hide();
    m_pModel = new QStandardItemModel(this);
    setView(m_pTreeView);
    m_pTreeView->setModel(m_pModel);
    setModel(m_pModel);
    m_pTreeView->setItemDelegate(new CheckBoxTreeWidgetDelegate(m_pTreeView));
    // Installed after setView, so this filter runs before those of the combo box's pop-up: the
    // filter installed last sees an event first.
    m_pTreeView->installEventFilter(this);
    m_pTreeView->viewport()->installEventFilter(this);
}

QAbstractItemView* QluComboBoxTree::treeView() const
{
    return m_pTreeView;
}

QStandardItem* QluComboBoxTree::currentItem() const
{
    const QModelIndex index = m_pTreeView->currentIndex();
    return index.isValid() ? m_pModel->itemFromIndex(index) : nullptr;
}

void QluComboBoxTree::selectIndex(const QModelIndex& index)
{
    // QComboBox picks rows under its root index only: take the item's parent as root meanwhile.
    setRootModelIndex(index.parent());
    setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
    // currentItem() reads the tree's current index, not the combo box's, so both have to be set.
    m_pTreeView->setCurrentIndex(index);
}

void QluComboBoxTree::showPopup()
{
    m_pTreeView->expandAll();
    QluComboBox::showPopup();
}

bool QluComboBoxTree::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_pTreeView || watched == m_pTreeView->viewport()) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // Set before the call below, which reads it: the press toggles the branch, while the
        // release is only swallowed and does not toggle it back.
        m_bPress = event->type() == QEvent::MouseButtonPress;
        return isAboveExpandingToggle(static_cast<QMouseEvent*>(event)->pos());
    }
    return QluComboBox::eventFilter(watched, event);
}

bool QluComboBoxTree::isAboveExpandingToggle(const QPoint& pos)
{
    if (!m_pTreeView->itemsExpandable())
        return false;
    const QModelIndex index = m_pTreeView->indexAt(pos);
    if (!index.isValid() || !m_pModel->hasChildren(index))
        return false;
    const QRect v = m_pTreeView->visualRect(index);
    const int h = v.height();
    // Left to right, the indicator's cell lies just before the item: an item at x 60 with height
    // 32 gives a square from x 28 to 59.
    const QRect square(m_pTreeView->layoutDirection() == Qt::RightToLeft ? v.left() : v.left() - h,
                       v.top(), h, h);
    QStyleOption option;
    option.initFrom(m_pTreeView);
    option.rect = square;
    const QRect indicator =
        m_pTreeView->style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, m_pTreeView);
    const bool above = indicator.contains(pos);
    if (above && m_bPress)
        m_pTreeView->setExpanded(index, !m_pTreeView->isExpanded(index));
    return above;
}
