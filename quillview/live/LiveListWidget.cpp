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
    // Rows on the dark face of the windows; the header keeps the skin's header look.
    setStyleSheet(QStringLiteral(
        "LiveListWidget { color: rgb(192,193,194); background: rgba(0,0,0,60); "
        "border: 1px solid rgb(89,90,90); }"
        "LiveListWidget::item:selected { color: white; border-image: url(:/skin/item_selected.png); }"));
}

QTreeWidgetItem* LiveListWidget::appendRow(const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(texts);
    for (int i = 0; i < texts.size(); ++i)
        item->setTextAlignment(i, Qt::AlignCenter);
    addTopLevelItem(item);
    return item;
}
