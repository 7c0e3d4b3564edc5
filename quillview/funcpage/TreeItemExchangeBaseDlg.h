// Page base on which the operator chooses a subset of items by moving them between two check-box
// trees: the left tree holds what can be chosen, grouped under parent items; the right tree holds
// the chosen items under one root item. ">>" moves the checked leaves of the left tree under the
// right tree's root, "<<" moves the checked leaves of the right tree back under their own parent
// on the left (the left parent whose value under role 34 equals the leaf's value under role 36;
// a top-level item of the left tree when none does). Moved items are unchecked and the button
// that moved them is disabled; a click in a tree enables its button while one of its leaves is
// checked.
//
// For derived pages (the channels of a scheme or a channel group, the alarm inputs of a spot,
// the channels of a new device):
// - Fill both trees, normally in SetExeParam (call TitleViewBase's first): the left tree with
//   parent items holding their leaves, the right tree with one root item; register the leaves
//   in m_LeftItems / m_RightItems and the left parents in m_LeftParents (m_RightParents is
//   yours). Keys go in column 0 under the roles m_nRole1 to m_nRole4 (33 to 36): the base reads
//   role 34 of a left parent and role 36 of a leaf (its parent's key). Check states are read in
//   column 0; give items their states before they join a tree (see CheckBoxTreeWidget).
// - Save in slot_Enter through the save cycle; slot_MoveToLeft and slot_MoveToRight may be
//   replaced. Your own virtual operations come after slot_MoveToRight.
//
// Layout for height h, b = (h - 215) / 2: left tree (105, 159, 350, h - 215), right tree
// (505, 159, 350, h - 215), "<<" (463, b + 130, 34, 24), ">>" (463, b + 188, 34, 24), OK
// (775, h - 45, 90, 32), Cancel (660, h - 45, 90, 32).
#pragma once

#include "TitleLineViewBase.h"

#include <QList>

class CheckBoxTreeWidget;
class QTreeWidgetItem;

class TreeItemExchangeBaseDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit TreeItemExchangeBaseDlg(QWidget* parent);

    // The first left parent whose role-34 value equals the item's role-36 value; null when none.
    QTreeWidgetItem* searchItemLeftParent(QTreeWidgetItem* item);
    // The right tree's first top-level item (the root of the chosen items), or null.
    QTreeWidgetItem* searchItemRightParent(QTreeWidgetItem* item);

protected slots:
    virtual void slot_MoveToLeft();
    virtual void slot_MoveToRight();
    void slot_lItemClicked(QTreeWidgetItem* item, int column);
    void slot_rItemClicked(QTreeWidgetItem* item, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;

    CheckBoxTreeWidget* m_pLeftTree;
    CheckBoxTreeWidget* m_pRightTree;
    QluPushButton* m_pMoveLeftBtn;
    QluPushButton* m_pMoveRightBtn;
    QList<QTreeWidgetItem*> m_LeftItems;
    QList<QTreeWidgetItem*> m_RightItems;
    QList<QTreeWidgetItem*> m_LeftParents;
    QList<QTreeWidgetItem*> m_RightParents;
    const int m_nRole1;
    const int m_nRole2;
    const int m_nRole3;
    const int m_nRole4;

private:
    // Moves the checked leaves of `from` that have a parent into `to`, under the parent that
    // `target` names (a top-level item of `toTree` when it names none).
    void MoveChecked(QList<QTreeWidgetItem*>& from, QList<QTreeWidgetItem*>& to,
                     CheckBoxTreeWidget* toTree,
                     QTreeWidgetItem* (TreeItemExchangeBaseDlg::*target)(QTreeWidgetItem*));
    static bool AnyChecked(const QList<QTreeWidgetItem*>& items);
};
