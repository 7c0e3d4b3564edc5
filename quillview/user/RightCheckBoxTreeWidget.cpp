#include "RightCheckBoxTreeWidget.h"

#include "widgets/CheckBoxTreeWidgetDelegate.h"
#include "widgets/TreeCheckRule.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

void SetAll(QTreeWidgetItem* item, Qt::CheckState state)
{
    item->setCheckState(0, state);
    for (int i = 0; i < item->childCount(); ++i)
        SetAll(item->child(i), state);
}

} // namespace

RightCheckBoxTreeWidget::RightCheckBoxTreeWidget(QWidget* parent)
    : QTreeWidget(parent), m_pRootItem(nullptr)
{
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, QColor(28, 35, 41));
    palette.setColor(QPalette::Window, QColor(89, 90, 90));
    setPalette(palette);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new CheckBoxTreeWidgetDelegate(this));
    setHeaderLabel(QString());
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemChanged, this, &RightCheckBoxTreeWidget::slot_itemChanged);
}

void RightCheckBoxTreeWidget::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (!item || !item->data(column, Qt::CheckStateRole).isValid())
        return;
    const QSignalBlocker blocker(this);
    const Qt::CheckState state = item->checkState(column);
    if (item == m_pRootItem) {
        SetAll(item, state);
        return;
    }
    if (state == Qt::Checked)
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            up->setCheckState(column, Qt::Checked);
    if (item->childCount() > 0 && state == Qt::Unchecked)
        TreeCheckRule::setChildState(item, column, Qt::Unchecked);
}

void RightCheckBoxTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void RightCheckBoxTreeWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    header()->setMinimumSectionSize(width());
}
