// How far an item of a tree view is indented: one indentation per level, the item's own level
// included, less one when the tree does not decorate its root items.
#pragma once

class QModelIndex;
class QTreeView;

class TreeItemIndentation
{
public:
    // indentation() x (depth + R - 1): depth 1 for a top-level item, R 1 when the root is
    // decorated. 0 without a tree or for an invalid index.
    static int of(const QTreeView* tree, const QModelIndex& index);
    // The same for an item at `depth`.
    static int atDepth(const QTreeView* tree, int depth);
};
