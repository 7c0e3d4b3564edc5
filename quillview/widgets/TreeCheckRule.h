// The tri-state check rule of the program's trees: checking or unchecking an item does the same
// to all its descendants, and each ancestor becomes checked, unchecked or partially checked by
// its direct children. Both tree widgets run it from their item-changed handler, and its upward
// half when items join the tree (a tree filled with states given before the items join it
// shows each parent as its children make it).
#pragma once

#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;
class TreeCheckSummary;

class TreeCheckRule
{
public:
    // Applies the rule after `item` changed in `column`: nothing for a null item or one without
    // a check state there; a partially checked item changes nothing else. The tree's signals
    // are blocked meanwhile, so no itemChanged is raised for the items it sets, and their
    // blocking state is restored afterwards. With a summary of the tree, an ancestor whose
    // children are known to be alike is not walked again; the outcome is the same.
    static void itemChanged(QTreeWidget* tree, QTreeWidgetItem* item, int column,
                            TreeCheckSummary* summary = nullptr);

    // Items first..last joined `parent` (null: the tree's top level), their states given before.
    // In every column, each item of their branches that has a check state takes the one its
    // direct children give it (children before their parents), then so does each ancestor from
    // `parent` up: checked or unchecked when all the children are, else partially checked; a
    // child without a check state counts as unchecked, and an item none of whose children has
    // one keeps its own. Items that join without a check state in a column leave the ancestors
    // as they are in it. The tree's signals are blocked meanwhile, as in itemChanged.
    static void itemsAdded(QTreeWidget* tree, QTreeWidgetItem* parent, int first, int last,
                           TreeCheckSummary* summary = nullptr);

    // True when one direct child of `item` has a state in `column` other than `state` (a child
    // without a check state counts as unchecked); false for a null item or none.
    static bool searchChildState(QTreeWidgetItem* item, int column, Qt::CheckState state);

    // Sets every descendant of `item`, depth first, to `state` in `column`.
    static void setChildState(QTreeWidgetItem* item, int column, Qt::CheckState state);
};
