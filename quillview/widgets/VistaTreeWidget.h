// The multi-column list and tree with a visible header: rows selected whole and painted with
// the skin's selection and hover pictures (VistaDelegate), parent rows on a darker background,
// a separator line under every row, and the tri-state check rule of the program's trees.
// Pages often switch to extended selection and install a CheckBoxHeaderView with a select-all
// box afterwards.
#pragma once

#include <QTreeWidget>

class VistaTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit VistaTreeWidget(QWidget* parent = nullptr);

    using QTreeWidget::itemFromIndex;

    // The check rule's parts (see TreeCheckRule).
    bool searchChildState(QTreeWidgetItem* item, int column, Qt::CheckState state);
    void setChildState(QTreeWidgetItem* item, int column, Qt::CheckState state);

protected:
    // Only the left button's double click reaches the tree.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Keeps the header's section widgets over their sections while scrolling sideways.
    void scrollContentsBy(int dx, int dy) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    // Items that joined bring their parents in line with their children (TreeCheckRule::itemsAdded).
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private slots:
    void slot_itemChanged(QTreeWidgetItem* item, int column);
};
