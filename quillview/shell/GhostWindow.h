// The half-transparent snapshot of a view that follows the cursor while its tab is dragged.
#pragma once

#include <QWidget>

class GhostWindow : public QWidget
{
public:
    GhostWindow();

    // Takes a 400 x 300 snapshot of the widget and moves to the cursor; nothing for null.
    void setDragWidget(QWidget* widget);
};
