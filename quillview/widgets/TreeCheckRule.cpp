#include "TreeCheckRule.h"

#include <QTreeWidget>

void TreeCheckRule::itemChanged(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    if (!item || !item->data(column, Qt::CheckStateRole).isValid())
        return;
    const bool wasBlocked = tree->blockSignals(true);
    const Qt::CheckState state = item->checkState(column);
    if (state != Qt::PartiallyChecked) {
        // Nearest ancestor first, so each one sees the corrected state of the one below it.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setCheckState(column, searchChildState(p, column, state) ? Qt::PartiallyChecked : state);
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
