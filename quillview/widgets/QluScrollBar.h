// A scroll bar without context menu.
#pragma once

#include <QScrollBar>

class QluScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit QluScrollBar(QWidget* parent = nullptr);
    explicit QluScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
};
