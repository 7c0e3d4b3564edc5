#include "TreeCheckRule.h"

#include "TreeCheckSummary.h"

#include <QTreeWidget>

namespace {

// searchChildState, answered from the summary where it knows the children.
bool childDiffers(QTreeWidgetItem* parent, int column, Qt::CheckState state,
                  TreeCheckSummary* summary)
{
    if (!summary)
        return TreeCheckRule::searchChildState(parent, column, state);
    Qt::CheckState alike = Qt::Unchecked;
    if (summary->isUniform(parent, column, alike))
        return alike != state;
    const bool differs = TreeCheckRule::searchChildState(parent, column, state);
    if (!differs)
        summary->setUniform(parent, column, state);
    return differs;
}

// The state the direct children give `item` in the column; false when it keeps its own (it
// has no check state there, or no child has one).
bool childrenGive(QTreeWidgetItem* item, int column, TreeCheckSummary* summary,
                  Qt::CheckState& state)
{
    if (item->childCount() == 0 || !item->data(column, Qt::CheckStateRole).isValid())
        return false;
    bool boxed = false;
    for (int i = 0, n = item->childCount(); i < n && !boxed; ++i)
        boxed = item->child(i)->data(column, Qt::CheckStateRole).isValid();
    if (!boxed)
        return false;
    const Qt::CheckState first = item->child(0)->checkState(column);
    state = childDiffers(item, column, first, summary) ? Qt::PartiallyChecked : first;
    return true;
}

void followChildren(QTreeWidgetItem* item, int column, TreeCheckSummary* summary)
{
    Qt::CheckState state = Qt::Unchecked;
    if (childrenGive(item, column, summary, state) && item->checkState(column) != state)
        item->setCheckState(column, state);
}

void followChildrenBelow(QTreeWidgetItem* item, int column, TreeCheckSummary* summary)
{
    for (int i = 0, n = item->childCount(); i < n; ++i)
        followChildrenBelow(item->child(i), column, summary);
    followChildren(item, column, summary);
}

} // namespace

void TreeCheckRule::itemsAdded(QTreeWidget* tree, QTreeWidgetItem* parent, int first, int last,
                               TreeCheckSummary* summary)
{
    const bool wasBlocked = tree->blockSignals(true);
    for (int column = 0, columns = tree->columnCount(); column < columns; ++column) {
        bool boxed = false;
        for (int row = first; row <= last; ++row) {
            QTreeWidgetItem* item = parent ? parent->child(row) : tree->topLevelItem(row);
            if (!item)
                continue;
            followChildrenBelow(item, column, summary);
            boxed = boxed || item->data(column, Qt::CheckStateRole).isValid();
        }
        // An item that joins without a state in the column is still being built (its state may
        // come later with the signals blocked): the ancestors wait for it.
        if (!boxed)
            continue;
        for (QTreeWidgetItem* p = parent; p; p = p->parent())
            followChildren(p, column, summary);
    }
    tree->blockSignals(wasBlocked);
}

void TreeCheckRule::itemChanged(QTreeWidget* tree, QTreeWidgetItem* item, int column,
                                TreeCheckSummary* summary)
{
    if (!item || !item->data(column, Qt::CheckStateRole).isValid())
        return;
    const bool wasBlocked = tree->blockSignals(true);
    const Qt::CheckState state = item->checkState(column);
    if (state != Qt::PartiallyChecked) {
        // Nearest ancestor first, so each one sees the corrected state of the one below it.
        // Once one is partially checked, it is a child unlike `state` of every ancestor above.
        Qt::CheckState below = state;
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
            const bool partial =
                below == Qt::PartiallyChecked || childDiffers(p, column, state, summary);
            p->setCheckState(column, partial ? Qt::PartiallyChecked : state);
            below = p->checkState(column);
        }
        setChildState(item, column, state);
    }
    tree->blockSignals(wasBlocked);
}

bool TreeCheckRule::searchChildState(QTreeWidgetItem* item, int column, Qt::CheckState state)
{
    if (!item)
        return false;
    for (int i = 0, n = item->childCount(); i < n; ++i) {
        // checkState() reads a missing state as 0, unchecked.
        if (item->child(i)->checkState(column) != state)
            return true;
    }
    return false;
}

void TreeCheckRule::setChildState(QTreeWidgetItem* item, int column, Qt::CheckState state)
{
    if (!item)
        return;
    for (int i = 0, n = item->childCount(); i < n; ++i) {
        QTreeWidgetItem* child = item->child(i);
        child->setCheckState(column, state);
        setChildState(child, column, state);
    }
}
