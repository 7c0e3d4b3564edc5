/*
 * Sets palette, resizing and frame once, at construction.
 */
#include "QluScrollArea.h"

QluScrollArea::QluScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    QPalette dark = palette();
    const QColor window(20, 25, 30);
    // All three groups get the brush, so the background stays the same when the window goes
    // inactive or the area is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setBrush(group, QPalette::Base, window);
        dark.setBrush(group, QPalette::Window, window);
    }
    setPalette(dark);
    setWidgetResizable(true);
    setFrameStyle(0);
}
