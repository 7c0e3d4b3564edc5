/*
 * Swallows double clicks: QToolBar's handler is not called, and the accepted event does not reach
 * the parent.
 */
#include "QluToolBar.h"

#include <QMouseEvent>

QluToolBar::QluToolBar(const QString& title, QWidget* parent)
    : QToolBar(title, parent)
{
}

QluToolBar::QluToolBar(QWidget* parent)
    : QToolBar(parent)
{
}

void QluToolBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
