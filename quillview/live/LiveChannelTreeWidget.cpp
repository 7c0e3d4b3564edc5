/*
 * Decides which tree entries may be dragged and runs the drag. startDrag asks isNodeCanDrag before
 * handing over to StartItemDrag, which is static so that other trees can use it with their own
 * MIME type. The double-click handler uses the same test.
 */
#include "LiveChannelTreeWidget.h"

#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTimer>

const char* const LiveChannelTreeWidget::MIME_CHANNEL = "Quillon/LiveChannelData";

LiveChannelTreeWidget::LiveChannelTreeWidget(QWidget* parent) : CheckBoxTreeWidget(parent)
{
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

bool LiveChannelTreeWidget::isNodeCanDrag(unsigned int id)
{
    {
        COneNodeIterator nodes(id);
        CLocalNode* node = nodes.GetNode();
        if (!node)
            return false;
        if (CTypeCheck::IsChannel_s(node->GetNodeType()))
            return true;
    }
    bool channel = false;
    CAreaTreeNLRIterator walk(id);
    while (walk.HasNext()) {
        CLocalNode* node = walk.GetNext();
        if (!node)
            continue;
        // One sub-area rejects the whole area, even if channels were found before it. An area
        // without channels ends as false too.
        if (CTypeCheck::IsArea_s(node->GetNodeType()) && node->GetNodeID() != id)
            return false;
        if (CTypeCheck::IsChannel_s(node->GetNodeType()))
            channel = true;
    }
    return channel;
}

void LiveChannelTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->pos());
    const bool keep = item && item->childCount() > 0 &&
                      isNodeCanDrag(item->data(0, Qt::UserRole).toUInt());
    // Expanding is suspended only while the base class handles the click, and then switched on
    // again.
    if (keep)
        setExpandsOnDoubleClick(false);
    CheckBoxTreeWidget::mouseDoubleClickEvent(event);
    if (keep)
        setExpandsOnDoubleClick(true);
}

void LiveChannelTreeWidget::StartItemDrag(CheckBoxTreeWidget* tree, const QString& mime)
{
    QTreeWidgetItem* item = tree->currentItem();
    if (!item)
        return;
    const unsigned int id = item->data(0, Qt::UserRole).toUInt();
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.state |= QStyle::State_Selected;
    const QModelIndex index = tree->currentIndex();
    // At least 1 x 1, because QPainter cannot paint on a null pixmap.
    const QSize size = tree->itemDelegate()->sizeHint(option, index).expandedTo(QSize(1, 1));
    QPixmap image(size);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        option.rect = QRect(QPoint(0, 0), size);
        tree->itemDelegate()->paint(&painter, option, index);
    }
    // The drag takes ownership of the data in setMimeData.
    QMimeData* data = new QMimeData;
    data->setData(mime, Vyre_LiveVideoDisplayAndFuncUI::EncodeDragValue(static_cast<int>(id)));
    QDrag* drag = new QDrag(tree);
    drag->setMimeData(data);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(size.width() / 2, size.height() / 2));
    // exec returns only when the drag has ended, so the mouse grab starts after the drop. The tree
    // is the timer's context object: if it is destroyed within the 200 ms, the release is not
    // called.
    drag->exec(Qt::MoveAction);
    tree->grabMouse();
    QTimer::singleShot(200, tree, &LiveChannelTreeWidget::slot_releaseMouse);
}

void LiveChannelTreeWidget::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (!item || !isNodeCanDrag(item->data(0, Qt::UserRole).toUInt()))
        return;
    StartItemDrag(this, QString::fromLatin1(MIME_CHANNEL));
}
