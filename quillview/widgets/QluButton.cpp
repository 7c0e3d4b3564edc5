/*
 * Takes the button's current state and text from initStyleOption and draws it through
 * FocusFreePainting in place of QPushButton's own paint event.
 */
#include "QluButton.h"

#include "FocusFreePainting.h"

#include <QStyleOptionButton>

QluButton::QluButton(QWidget* parent)
    : QPushButton(parent)
{
}

QluButton::QluButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

void QluButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    FocusFreePainting::draw(this, QStyle::CE_PushButton, option);
}
