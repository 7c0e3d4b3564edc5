#include "GalleryLooks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

void GalleryLooks::hover(QWidget* widget)
{
    // Under the mouse, and a move over its middle (push buttons track where the pointer is).
    widget->ensurePolished();
    widget->setAttribute(Qt::WA_UnderMouse, true);
    QMouseEvent move(QEvent::MouseMove, QPointF(widget->width() / 2.0, widget->height() / 2.0),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

void GalleryLooks::press(QAbstractButton* button)
{
    button->setDown(true);
}

QWidget* GalleryLooks::caption(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setStyleSheet(QStringLiteral("color: rgb(130,140,150); font: 11px;"));
    return label;
}
