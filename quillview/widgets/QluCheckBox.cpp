/*
 * Fills a button option with the box's text and check state, then lets FocusFreePainting draw it
 * in place of QCheckBox's own painting.
 */
#include "QluCheckBox.h"

#include "FocusFreePainting.h"

#include <QStyleOptionButton>

QluCheckBox::QluCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
}

QluCheckBox::QluCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
}

void QluCheckBox::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    FocusFreePainting::draw(this, QStyle::CE_CheckBox, option);
}
