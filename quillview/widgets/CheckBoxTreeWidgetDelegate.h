// Item painting of the navigation trees: a selected or hovered row shows the skin's item
// picture in three slices from the viewport's left edge (under the branches) to the cell's
// right edge, instead of the style's selection and focus frame. Serves any tree view.
#pragma once

#include <QStyledItemDelegate>

class CheckBoxTreeWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CheckBoxTreeWidgetDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
