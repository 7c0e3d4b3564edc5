// The channel-group list of the live page: its entries are dragged in "Quillon/LiveChannelGroupData" with their item id.
#pragma once

#include "widgets/CheckBoxTreeWidget.h"

class LiveChannelGroupTreeWidget : public CheckBoxTreeWidget
{
    Q_OBJECT
public:
    static const char* const MIME_GROUP;

    explicit LiveChannelGroupTreeWidget(QWidget* parent = nullptr);

protected:
    void startDrag(Qt::DropActions actions) override;
};
