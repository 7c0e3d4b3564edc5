// The scheme list of the live page: its entries are dragged in "Quillon/LiveSchemeData" with their item id.
#pragma once

#include "widgets/CheckBoxTreeWidget.h"

class LiveSchemeTreeWidget : public CheckBoxTreeWidget
{
    Q_OBJECT
public:
    static const char* const MIME_SCHEME;

    explicit LiveSchemeTreeWidget(QWidget* parent = nullptr);

protected:
    void startDrag(Qt::DropActions actions) override;
};
