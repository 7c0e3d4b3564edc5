/*
 * Replaces QPushButton's painting: the option takes the button's current text, icon and state, and
 * FocusFreePainting draws it as a complete push button.
 */
#include "QluPushButton.h"

#include "FocusFreePainting.h"

#include <QStyleOptionButton>

QluPushButton::QluPushButton(QWidget* parent)
    : QPushButton(parent)
{
}

QluPushButton::QluPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

void QluPushButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    FocusFreePainting::draw(this, QStyle::CE_PushButton, option);
}
