/*
 * Keeps a cache from an item to one column and the check state its children share in it.
 * setUniform fills it, itemChanged and childrenAdded drop an entry when a child disagrees, and
 * structural changes of the model empty it. Keys are compared as addresses and not followed, so
 * entries must go before their items are deleted, or a new item at the same address could match.
 */
#include "TreeCheckSummary.h"

#include <QAbstractItemModel>
#include <QTreeWidgetItem>

TreeCheckSummary::TreeCheckSummary(const QAbstractItemModel* model)
{
    // Removals are handed over by the tree before rows go; the rest need no order: no item's
    // state changes with them.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TreeCheckSummary::clear);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &TreeCheckSummary::clear);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &TreeCheckSummary::clear);
    connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, &TreeCheckSummary::clear);
    connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, &TreeCheckSummary::clear);
    connect(model, &QAbstractItemModel::columnsAboutToBeMoved, this, &TreeCheckSummary::clear);
}

bool TreeCheckSummary::isUniform(const QTreeWidgetItem* parent, int column,
                                 Qt::CheckState& state) const
{
    const auto it = m_Entries.constFind(parent);
    if (it == m_Entries.constEnd() || it->column != column)
        return false;
    state = it->state;
    return true;
}

// One entry per parent: storing column 1 replaces what was known for column 0, and isUniform then
// answers false for column 0.
void TreeCheckSummary::setUniform(const QTreeWidgetItem* parent, int column, Qt::CheckState state)
{
    m_Entries.insert(parent, {column, state});
}

void TreeCheckSummary::itemChanged(const QTreeWidgetItem* item, int first, int last,
                                   const QVector<int>& roles)
{
    if (m_Entries.isEmpty() || !item || !item->parent())
        return;
    if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
        return;
    const auto it = m_Entries.find(item->parent());
    if (it == m_Entries.end() || it->column < first || it->column > last)
        return;
    // With column 0 stored as checked, a child set to checked keeps the entry and one set to
    // unchecked drops it.
    if (item->checkState(it->column) != it->state)
        m_Entries.erase(it);
}

void TreeCheckSummary::childrenAdded(const QTreeWidgetItem* parent, int first, int last)
{
    if (m_Entries.isEmpty() || !parent)
        return;
    const auto it = m_Entries.find(parent);
    if (it == m_Entries.end())
        return;
    for (int i = first; i <= last; ++i) {
        const QTreeWidgetItem* child = parent->child(i);
        // A row that yields no child drops the entry too, since nothing can be confirmed.
        if (!child || child->checkState(it->column) != it->state) {
            m_Entries.erase(it);
            return;
        }
    }
}

void TreeCheckSummary::clear() { m_Entries.clear(); }
