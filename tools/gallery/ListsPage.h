// Item views, trees, header, scroll bars, splitter handles and a menu in the skin's look.
#pragma once

#include <QWidget>

class ListsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ListsPage(QWidget* parent = nullptr);
};
