/*
 * Counts an index's levels up to the root and scales them by the tree's indentation.
 */
#include "TreeItemIndentation.h"

#include <QTreeView>

int TreeItemIndentation::of(const QTreeView* tree, const QModelIndex& index)
{
    if (!tree || !index.isValid())
        return 0;
    int depth = 0;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        ++depth;
    return atDepth(tree, depth);
}

int TreeItemIndentation::atDepth(const QTreeView* tree, int depth)
{
    // With indentation 20, depth 2 gives 40 decorated and 20 undecorated.
    return tree->indentation() * (depth + (tree->rootIsDecorated() ? 1 : 0) - 1);
}
