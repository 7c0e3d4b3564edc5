/*
 * Wires the tree to its check rule, its summary of check states and its sizing. A state change
 * reaches dataChanged, where the summary is updated, and then slot_itemChanged, where the rule
 * runs with that summary. Added rows go to the summary first, then to the base view, then to the
 * rule; a removal empties the summary. Showing the tree measures its items and resets their
 * expansion.
 */
#include "CheckBoxTreeWidget.h"

#include "CheckBoxTreeWidgetDelegate.h"
#include "TreeCheckRule.h"
#include "TreeItemIndentation.h"
#include "TreeWidgetBasics.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <functional>

namespace {

const int kFullyExpandedItems = 64;

} // namespace

CheckBoxTreeWidget::CheckBoxTreeWidget(QWidget* parent)
    : QTreeWidget(parent), m_CheckSummary(model())
{
    TreeWidgetBasics::apply(this, font(),
                            {{QPalette::Base, QColor(28, 35, 41)},
                             {QPalette::Window, QColor(89, 90, 90)},
                             {QPalette::Text, QColor(192, 193, 194)}});
    setItemDelegate(new CheckBoxTreeWidgetDelegate(this));
    header()->hide();
    // The sheet frames the tree; a page that draws its tree without the frame clears it.
    setProperty("treeFrame", true);
    // First receiver of itemChanged: the pages' own receivers see the whole tree updated.
    connect(this, &QTreeWidget::itemChanged, this, &CheckBoxTreeWidget::slot_itemChanged);
}

bool CheckBoxTreeWidget::searchChildState(QTreeWidgetItem* item, int column, Qt::CheckState state)
{
    return TreeCheckRule::searchChildState(item, column, state);
}

void CheckBoxTreeWidget::setChildState(QTreeWidgetItem* item, int column, Qt::CheckState state)
{
    TreeCheckRule::setChildState(item, column, state);
}

void CheckBoxTreeWidget::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    TreeCheckRule::itemChanged(this, item, column, &m_CheckSummary);
}

void CheckBoxTreeWidget::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QVector<int>& roles)
{
    // An empty summary has nothing to correct, so the row loop is skipped. The item is looked up
    // through column 0 of each row, while the changed columns are passed on as a range.
    if (!m_CheckSummary.isEmpty() && topLeft.isValid()) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            m_CheckSummary.itemChanged(itemFromIndex(topLeft.sibling(row, 0)), topLeft.column(),
                                       bottomRight.column(), roles);
    }
    QTreeWidget::dataChanged(topLeft, bottomRight, roles);
}

void CheckBoxTreeWidget::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTreeWidgetItem* under = parent.isValid() ? itemFromIndex(parent) : nullptr;
    // Only rows under an item are reported to the summary here; for top-level rows the parent
    // index is invalid and `under` stays null.
    if (under)
        m_CheckSummary.childrenAdded(under, start, end);
    QTreeWidget::rowsInserted(parent, start, end);
    // Comes last, so that the base view has taken in the new rows before the rule works on their
    // parents.
    TreeCheckRule::itemsAdded(this, under, start, end, &m_CheckSummary);
}

void CheckBoxTreeWidget::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // Emptied whole, while the items still exist, instead of being corrected for the rows that go.
    m_CheckSummary.clear();
    QTreeWidget::rowsAboutToBeRemoved(parent, start, end);
}

void CheckBoxTreeWidget::slot_releaseMouse()
{
    // A delayed call may come when the grab has ended or passed to another widget; it then does
    // nothing.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

int CheckBoxTreeWidget::itemIndentation(const QTreeWidgetItem* item) const
{
    if (!item)
        return 0;
    return TreeItemIndentation::of(this, indexFromItem(const_cast<QTreeWidgetItem*>(item)));
}

void CheckBoxTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void CheckBoxTreeWidget::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    // A widget already counts as visible during its show event, so the visibility check in
    // resizeToContents lets this call through.
    resizeToContents();
}

void CheckBoxTreeWidget::resizeToContents()
{
    if (!isVisible())
        return;
    header()->setStretchLastSection(false);
    // One walk over the model, depth first in tree order, with the depth carried along.
    const QStyleOptionViewItem options = viewOptions();
    QAbstractItemDelegate* delegate = itemDelegate();
    const QAbstractItemModel* m = model();
    int widest = 0;
    int items = 0;
    // Goes through the model, not the view, so items under collapsed branches count towards the
    // width and the total as well. Top-level items have depth 1: a size hint of 80 there asks for
    // 80 + the indentation at depth 1 + 20.
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0, rows = m->rowCount(parent); row < rows; ++row) {
            const QModelIndex index = m->index(row, 0, parent);
            const int width = delegate->sizeHint(options, index).width() +
                              TreeItemIndentation::atDepth(this, depth) + 20;
            widest = qMax(widest, width);
            ++items;
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 1);
    header()->setMinimumWidth(widest);
    header()->setStretchLastSection(true);

    collapseAll();
    // 64 items are still expanded in full; with 65 only the first top-level item opens, and its
    // child branches stay collapsed.
    if (items > kFullyExpandedItems) {
        if (QTreeWidgetItem* first = topLevelItem(0))
            first->setExpanded(true);
    } else {
        expandAll();
    }
}
