/*
 * Compares a window's own rendering with the pixels on the screen, so that anything lying over the
 * window shows up as a difference.
 */
#include "ScreenReadBack.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

long DifferingPixels(QWidget* window, const QRect& global)
{
    const QRect inside = global & window->geometry();
    const QRect local(window->mapFromGlobal(inside.topLeft()), inside.size());
    const QImage own = window->grab(local).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, inside.x(), inside.y(), inside.width(), inside.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    // Pictures of different sizes would be compared pixel by pixel at the wrong places, so a
    // mismatch counts as unreadable.
    if (own.isNull() || own.size() != screen.size())
        return -1;
    long differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int px = 0; px < own.width(); ++px)
            differing += own.pixel(px, y) != screen.pixel(px, y);
    return differing;
}
