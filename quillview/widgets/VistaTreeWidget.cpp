#include "VistaTreeWidget.h"

#include "CheckBoxHeaderView.h"
#include "TreeCheckRule.h"
#include "TreeItemIndentation.h"
#include "VistaDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

VistaTreeWidget::VistaTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    QFont f = QApplication::font();
    f.setPixelSize(13);
    setFont(f);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(32, 32));
    setUniformRowHeights(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, QColor(31, 32, 36));
    p.setColor(QPalette::Base, QColor(45, 55, 66));
    p.setColor(QPalette::Window, QColor(45, 55, 66));
    p.setColor(QPalette::Text, QColor(192, 193, 194));
    setPalette(p);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new VistaDelegate(this));
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setTextElideMode(Qt::ElideRight);
    // First receiver of itemChanged: the pages' own receivers see the whole tree updated.
    connect(this, &QTreeWidget::itemChanged, this, &VistaTreeWidget::slot_itemChanged);
}

bool VistaTreeWidget::searchChildState(QTreeWidgetItem* item, int column, Qt::CheckState state)
{
    return TreeCheckRule::searchChildState(item, column, state);
}

void VistaTreeWidget::setChildState(QTreeWidgetItem* item, int column, Qt::CheckState state)
{
    TreeCheckRule::setChildState(item, column, state);
}

void VistaTreeWidget::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    TreeCheckRule::itemChanged(this, item, column);
}

void VistaTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void VistaTreeWidget::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    if (dx == 0)
        return;
    if (auto* boxes = qobject_cast<CheckBoxHeaderView*>(header()))
        boxes->fixComboPositions();
}

void VistaTreeWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    if (model()->hasChildren(index))
        painter->fillRect(option.rect, QColor(60, 73, 87));
    QTreeWidget::drawRow(painter, option, index);

    painter->save();
    painter->setPen(QColor(33, 40, 48));
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(),
                      option.rect.bottom());
    painter->restore();

    // The selection picture covers the expand indicator of a selected parent row: draw the
    // branches of the row again on top, over the item's own indentation so that the indicator
    // lands at its level.
    if (index.column() == 0 && selectionModel() && selectionModel()->isSelected(index)) {
        const QRect branches(columnViewportPosition(0) + dirtyRegionOffset().x(), option.rect.top(),
                             TreeItemIndentation::of(this, index), option.rect.height());
        drawBranches(painter, branches, index);
    }
}
