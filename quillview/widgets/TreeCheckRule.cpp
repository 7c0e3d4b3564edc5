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

} // namespace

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
