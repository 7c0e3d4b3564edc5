/*
 * Shows a check tree in which a change to an item passes through slot_itemChanged to
 * TreeCheckRule, and a double click acts only with the left button.
 */
#include "RightCheckBoxTreeWidget.h"

#include "widgets/CheckBoxTreeWidgetDelegate.h"
#include "widgets/TreeCheckRule.h"

#include <QHeaderView>
#include <QMouseEvent>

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
    TreeCheckRule::itemChanged(this, item, column);
}

void RightCheckBoxTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Other buttons stop here without reaching the base class.
    if (event->button() == Qt::LeftButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void RightCheckBoxTreeWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // The column is never narrower than the widget, and ResizeToContents lets it grow past that
    // for a longer text, which then scrolls.
    header()->setMinimumSectionSize(width());
}
