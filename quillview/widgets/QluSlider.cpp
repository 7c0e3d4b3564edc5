/*
 * Maps a left click to a value and moves there before QSlider handles the press.
 */
#include "QluSlider.h"

#include <QMouseEvent>

#include <cstdlib>

QluSlider::QluSlider(QWidget* parent)
    : QSlider(parent)
{
}

QluSlider::QluSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

int QluSlider::valueAt(int minimum, int maximum, int x, int width)
{
    if (width <= 0)
        return minimum;
    // No clamping here: an x outside the width gives a value outside the range, which setValue
    // bounds. Example: 0 to 100, x 50, width 200 gives 25.
    return int(minimum + double(maximum - minimum) * (double(x) / double(width)));
}

void QluSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        const int v = valueAt(minimum(), maximum(), event->pos().x(), width());
        // A distance of exactly one page step does not jump; QSlider alone handles that press.
        if (std::abs(v - value()) > pageStep()) {
            setValue(v);
            event->accept();
        }
    }
    QSlider::mousePressEvent(event);
}
