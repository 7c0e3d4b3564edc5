/*
 * Draws a two-part bar across the label's whole area and then lets QLabel paint its centred text
 * on top.
 */
#include "HeaderLabel.h"

#include "skin/SkinPictures.h"

#include <QPainter>
#include <QPixmap>

HeaderLabel::HeaderLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
}

void HeaderLabel::paintEvent(QPaintEvent* event)
{
    static const QPixmap left(SkinPicture::userRigBarLeft);
    static const QPixmap middle(SkinPicture::userRigBarMid);
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, 12, height()), left, QRect(0, 0, 12, 24));
    painter.drawPixmap(QRect(12, 0, qMax(0, width() - 12), height()), middle, QRect(0, 0, 8, 24));
    // The painter must end here, because QLabel::paintEvent opens its own on the same widget.
    painter.end();
    QLabel::paintEvent(event);
}
