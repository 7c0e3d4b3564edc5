// Helpers of the gallery: put a widget into a look it would only take under the mouse or
// while pressed, so that one window shows every state at once.
#pragma once

class QAbstractButton;
class QWidget;

class GalleryLooks
{
public:
    // The style draws the widget as if the mouse were over it.
    static void hover(QWidget* widget);
    // The button is drawn held down.
    static void press(QAbstractButton* button);
    // A caption in the gallery's own small grey type.
    static QWidget* caption(const char* text, QWidget* parent);
};
