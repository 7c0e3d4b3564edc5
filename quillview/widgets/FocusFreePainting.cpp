/*
 * Drops the focus bit from the caller's own option, which stays changed, before the widget's style
 * paints with it.
 */
#include "FocusFreePainting.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

void FocusFreePainting::draw(QWidget* widget, QStyle::ControlElement element, QStyleOption& option)
{
    option.state &= ~QStyle::State_HasFocus;
    QPainter p(widget);
    widget->style()->drawControl(element, &option, &p, widget);
}
