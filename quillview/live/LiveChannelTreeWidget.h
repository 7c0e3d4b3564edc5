// The area and channel tree of the live page's channel panel: drags its areas and channels in
// "Quillon/LiveChannelData", and a double-click on an item that can be opened does not expand
// or collapse it. The drag of the channel-group and scheme trees is built the same way.
#pragma once

#include "widgets/CheckBoxTreeWidget.h"

class LiveChannelTreeWidget : public CheckBoxTreeWidget
{
    Q_OBJECT
public:
    static const char* const MIME_CHANNEL;

    explicit LiveChannelTreeWidget(QWidget* parent = nullptr);

    // A channel, or an area holding channels and no sub-area; false for an id of no node.
    static bool isNodeCanDrag(unsigned int id);
    // Runs the drag of the tree's current item with its id (user data) in `mime`: the item as
    // the delegate paints it selected, hot spot at its centre, move action; afterwards the tree
    // holds the mouse for 200 ms. Nothing without a current item.
    static void StartItemDrag(CheckBoxTreeWidget* tree, const QString& mime);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
};
