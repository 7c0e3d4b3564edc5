/*
 * Fixes the look once in the constructor; appendRow then centres each row itself.
 */
#include "LiveListWidget.h"

#include <QHeaderView>

LiveListWidget::LiveListWidget(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setVisible(true);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setDefaultAlignment(Qt::AlignCenter);
}

QTreeWidgetItem* LiveListWidget::appendRow(const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(texts);
    // The header's default alignment does not reach the rows, so each column that has a text is
    // aligned here.
    for (int i = 0; i < texts.size(); ++i)
        item->setTextAlignment(i, Qt::AlignCenter);
    addTopLevelItem(item);
    return item;
}
