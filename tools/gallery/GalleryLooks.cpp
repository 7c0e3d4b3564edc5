#include "GalleryLooks.h"

#include <QAbstractButton>
#include <QLabel>

void GalleryLooks::hover(QWidget* widget)
{
    widget->setAttribute(Qt::WA_UnderMouse, true);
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
