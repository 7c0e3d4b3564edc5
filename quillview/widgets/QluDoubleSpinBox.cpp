/*
 * Paints the skin's background first, so that the spin box's own painting lands on top.
 */
#include "QluDoubleSpinBox.h"

#include "SkinEditBackground.h"

QluDoubleSpinBox::QluDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
}

void QluDoubleSpinBox::paintEvent(QPaintEvent* event)
{
    SkinEditBackground::paint(this);
    QDoubleSpinBox::paintEvent(event);
}
