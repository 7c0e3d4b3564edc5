/*
 * Lets entries be dragged out but accepts no drops. The drag is built by
 * LiveChannelTreeWidget::StartItemDrag, without the isNodeCanDrag test made for the channel tree.
 */
#include "LiveChannelGroupTreeWidget.h"

#include "LiveChannelTreeWidget.h"

const char* const LiveChannelGroupTreeWidget::MIME_GROUP = "Quillon/LiveChannelGroupData";

LiveChannelGroupTreeWidget::LiveChannelGroupTreeWidget(QWidget* parent) : CheckBoxTreeWidget(parent)
{
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void LiveChannelGroupTreeWidget::startDrag(Qt::DropActions)
{
    LiveChannelTreeWidget::StartItemDrag(this, QString::fromLatin1(MIME_GROUP));
}
