/*
 * Paints and drives a tree whose rows are built up in layers: a darker fill for parent rows, the
 * cells drawn through VistaDelegate, a separator line, and the expand indicator once more over a
 * selected parent. Check states are left to TreeCheckRule, which hears of item changes through
 * slot_itemChanged and of added rows through rowsInserted. The header may be replaced after
 * construction, so sideways scrolling asks at run time whether it is a CheckBoxHeaderView.
 */
#include "VistaTreeWidget.h"

#include "CheckBoxHeaderView.h"
#include "TreeCheckRule.h"
#include "TreeItemIndentation.h"
#include "TreeWidgetBasics.h"
#include "VistaDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

VistaTreeWidget::VistaTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    TreeWidgetBasics::apply(this, QApplication::font(),
                            {{QPalette::AlternateBase, QColor(31, 32, 36)},
                             {QPalette::Base, QColor(45, 55, 66)},
                             {QPalette::Window, QColor(45, 55, 66)},
                             {QPalette::Text, QColor(192, 193, 194)}});
    setItemDelegate(new VistaDelegate(this));
    // VistaDelegate puts the left cap on column 0 and the right cap on the last column, so moved
    // sections would break the picture apart. Both settings belong to this header object; a header
    // installed later needs its own.
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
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

void VistaTreeWidget::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTreeWidget::rowsInserted(parent, start, end);
    // An invalid parent index means that top-level rows were added; the rule then gets a null
    // item.
    TreeCheckRule::itemsAdded(this, parent.isValid() ? itemFromIndex(parent) : nullptr, start, end);
}

void VistaTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void VistaTreeWidget::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    // Vertical scrolling leaves the header sections where they are.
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
    // indicator again on top, at the item's own level. It is drawn as not selected, because
    // the skin fills a selected branch with the highlight and would hide the picture.
    const int step = indentation();
    const int depthIndent = TreeItemIndentation::of(this, index);
    if (index.column() == 0 && depthIndent >= step && step > 0 && model()->hasChildren(index) &&
        selectionModel() && selectionModel()->isSelected(index)) {
        QStyleOptionViewItem branch = viewOptions();
        // With a step of 20 and a depthIndent of 40, the indicator is 20 pixels wide and starts 20
        // pixels right of column 0's edge. dirtyRegionOffset() accounts for a scroll still
        // pending.
        branch.rect = QRect(columnViewportPosition(0) + dirtyRegionOffset().x() + depthIndent - step,
                            option.rect.top(), step, option.rect.height());
        branch.state = QStyle::State_Item | QStyle::State_Children;
        if (isEnabled())
            branch.state |= QStyle::State_Enabled;
        if (isExpanded(index))
            branch.state |= QStyle::State_Open;
        // A following row at the same level tells the style that the branch goes on downwards.
        if (index.sibling(index.row() + 1, 0).isValid())
            branch.state |= QStyle::State_Sibling;
        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
    }
}
