// Painting of skinned buttons and indicators without the focus look: a focused control is
// drawn exactly like an unfocused one, by the widget's style (so by the style sheet's rules).
#pragma once

#include <QStyle>

class QStyleOption;
class QWidget;

class FocusFreePainting
{
public:
    // Clears the has-focus state of `option` and lets the style draw `element` on `widget`.
    static void draw(QWidget* widget, QStyle::ControlElement element, QStyleOption& option);
};
