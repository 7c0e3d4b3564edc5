// The right tree of the monitor-spot rights page: one designated root over the rights.
// Checking the root checks every right and unchecking it unchecks them all; the root follows
// its rights at once (checked, unchecked or partially checked), as in the program's other
// check trees (TreeCheckRule).
#pragma once

#include <QTreeWidget>

class RightCheckBoxTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit RightCheckBoxTreeWidget(QWidget* parent = nullptr);

    void setRootItem(QTreeWidgetItem* root) { m_pRootItem = root; }
    QTreeWidgetItem* rootItem() const { return m_pRootItem; }

public slots:
    void slot_itemChanged(QTreeWidgetItem* item, int column);

protected:
    // Only the left button's double click expands or collapses.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidgetItem* m_pRootItem;
};
