// Item views, trees, header, scroll bars, splitter handles and a menu in the skin's look, with
// the program's check-box list, navigation tree and area picker.
#pragma once

#include <QWidget>

class ListsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ListsPage(QWidget* parent = nullptr);

private:
    void addCheckBoxList(int x, int y);
    void addNavigationTree(int x, int y);
};
