// What the check rule remembers of a tree between its runs: for each item whose direct children
// it found all in one check state, that column and state. Asking for it spares the rule a walk
// over the siblings of every ancestor each time an item changes, which made a tree filled item
// by item quadratic in its width.
//
// An entry stays only while it is true. The tree hands every data change and insertion to the
// summary before anything else sees it (its view slots are the model's first receivers), so an
// entry is dropped or confirmed before any itemChanged receiver can run the rule again; removals,
// resets, moves, layout and column changes drop every entry. The model's own signals must never
// be blocked while the tree holds items (the tree would not know of changes either).
#pragma once

#include <QHash>
#include <QObject>
#include <QVector>

class QAbstractItemModel;
class QTreeWidgetItem;

class TreeCheckSummary : public QObject
{
    Q_OBJECT
public:
    // Drops every entry on the model's structural changes.
    explicit TreeCheckSummary(const QAbstractItemModel* model);

    // True when every direct child of `parent` was found with `state` in `column` (a missing
    // state counts as unchecked) and none has changed since; false when nothing is known.
    bool isUniform(const QTreeWidgetItem* parent, int column, Qt::CheckState& state) const;
    void setUniform(const QTreeWidgetItem* parent, int column, Qt::CheckState state);

    // `item` changed in columns first..last; empty roles mean any role.
    void itemChanged(const QTreeWidgetItem* item, int first, int last, const QVector<int>& roles);
    // Children first..last of `parent` joined it.
    void childrenAdded(const QTreeWidgetItem* parent, int first, int last);
    void clear();

    bool isEmpty() const { return m_Entries.isEmpty(); }

private:
    struct Entry
    {
        int column;
        Qt::CheckState state;
    };
    QHash<const QTreeWidgetItem*, Entry> m_Entries;
};
