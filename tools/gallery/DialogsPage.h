// The skinned dialogs, shown in place: message boxes with their button rows, the name and
// about dialogs, and the main window's frame.
#pragma once

#include <QWidget>

class DialogsPage : public QWidget
{
    Q_OBJECT
public:
    explicit DialogsPage(QWidget* parent = nullptr);

    // A dialog or window made a child of this page at (x, y).
    void embed(QWidget* window, int x, int y);
};
