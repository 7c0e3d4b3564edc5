// The navigation tree of the program (device, area, channel, group, scheme and rights trees):
// a header-less tree painted by CheckBoxTreeWidgetDelegate with the tri-state check rule of
// VistaTreeWidget. It sizes itself to its widest item and resets its expansion each time it is
// shown: fully expanded up to 64 items, else only the first top-level item.
//
// Loading a tree: give items their check states before they join the tree (build a branch,
// then add it) or with the tree's signals blocked. A state set inside the tree runs the check
// rule, which compares the item with its siblings and rewrites its ancestors and descendants,
// so loaded states would be overwritten. When items join the tree, the leaves of their
// branches keep the states given and every parent above them follows its children (the rule's
// upward half): a branch built with its states shows each parent as its children make it. An
// item that joins without a check state leaves its ancestors as they are until it gets one.
// The tree keeps a summary of the children it found alike (TreeCheckSummary), so the rule does
// not walk the siblings of every ancestor again.
#pragma once

#include "TreeCheckSummary.h"

#include <QTreeWidget>

class CheckBoxTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CheckBoxTreeWidget(QWidget* parent = nullptr);

    // The check rule's parts (see TreeCheckRule).
    bool searchChildState(QTreeWidgetItem* item, int column, Qt::CheckState state);
    void setChildState(QTreeWidgetItem* item, int column, Qt::CheckState state);

    // Nothing while hidden. Otherwise the header's minimum width becomes the widest item
    // (size hint in column 0 + indentation + 20), then the tree is collapsed and expanded again:
    // all of it up to 64 items, else only the first top-level item. Pages call it after
    // filling the tree.
    void resizeToContents();
    // 0 for null.
    int itemIndentation(const QTreeWidgetItem* item) const;

protected:
    // Only the left button's double click reaches the tree; derived trees call it from theirs.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The model's first receivers: the summary learns of each change before any itemChanged;
    // items that joined bring their parents in line (TreeCheckRule::itemsAdded).
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles = QVector<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

protected slots:
    // Ends a mouse grab the tree holds; derived trees schedule it 200 ms after a drag starts.
    void slot_releaseMouse();

private slots:
    void slot_itemChanged(QTreeWidgetItem* item, int column);

private:
    TreeCheckSummary m_CheckSummary;
};
