// A slider whose groove answers a left click far from the handle: the value jumps to the
// clicked place when that is more than a page step away.
#pragma once

#include <QSlider>

class QluSlider : public QSlider
{
    Q_OBJECT
public:
    explicit QluSlider(QWidget* parent = nullptr);
    explicit QluSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The value a left click at x selects on a slider `width` pixels wide (truncated toward
    // zero; the horizontal position counts for either orientation).
    static int valueAt(int minimum, int maximum, int x, int width);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
