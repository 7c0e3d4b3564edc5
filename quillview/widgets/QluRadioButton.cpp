/*
 * Fills a style option from the button's current state and hands the whole drawing to
 * FocusFreePainting; QRadioButton's own paintEvent is not called.
 */
#include "QluRadioButton.h"

#include "FocusFreePainting.h"

#include <QStyleOptionButton>

QluRadioButton::QluRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
}

QluRadioButton::QluRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
}

void QluRadioButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    FocusFreePainting::draw(this, QStyle::CE_RadioButton, option);
}
