// A skinned combo box whose drop-down is a tree, for picking one node of a tree (the area an
// area, device, channel or sensor belongs to). Fill model() with a tree of QStandardItems;
// the drop-down opens fully expanded, and a click on an expand indicator opens or closes the
// branch without picking an item or closing the drop-down.
#pragma once

#include "QluComboBox.h"

class QAbstractItemView;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

class QluComboBoxTree : public QluComboBox
{
    Q_OBJECT
public:
    explicit QluComboBoxTree(QWidget* parent = nullptr);

    QAbstractItemView* treeView() const;
    QStandardItemModel* model() const { return m_pModel; }
    // The item of the drop-down's current index; null when there is none.
    QStandardItem* currentItem() const;
    // Makes the item at index (of any depth) the combo box's current item and the drop-down's
    // current index, at once and without opening the drop-down.
    void selectIndex(const QModelIndex& index);

    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True when `pos` (viewport coordinates) is over the expand indicator of an item with
    // children; on a press it also opens or closes that branch.
    bool isAboveExpandingToggle(const QPoint& pos);

private:
    QTreeView* m_pTreeView;
    QStandardItemModel* m_pModel;
    bool m_bPress;
};
