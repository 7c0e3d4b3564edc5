/*
 * Sets the tree up as a drag source that takes no drops; the drag itself is started by
 * LiveChannelTreeWidget's shared helper under this tree's MIME type.
 */
#include "LiveSchemeTreeWidget.h"

#include "LiveChannelTreeWidget.h"

const char* const LiveSchemeTreeWidget::MIME_SCHEME = "Quillon/LiveSchemeData";

LiveSchemeTreeWidget::LiveSchemeTreeWidget(QWidget* parent) : CheckBoxTreeWidget(parent)
{
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void LiveSchemeTreeWidget::startDrag(Qt::DropActions)
{
    LiveChannelTreeWidget::StartItemDrag(this, QString::fromLatin1(MIME_SCHEME));
}
