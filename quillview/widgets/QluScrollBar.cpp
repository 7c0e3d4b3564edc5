/*
 * Both constructors set NoContextMenu, which leaves context-menu events to the parent widget.
 */
#include "QluScrollBar.h"

QluScrollBar::QluScrollBar(QWidget* parent)
    : QScrollBar(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

QluScrollBar::QluScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}
