/*
 * Paints the skin background first and lets QSpinBox draw over it; the reverse order would cover
 * the text.
 */
#include "QluSpinBox.h"

#include "SkinEditBackground.h"

QluSpinBox::QluSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void QluSpinBox::paintEvent(QPaintEvent* event)
{
    SkinEditBackground::paint(this);
    QSpinBox::paintEvent(event);
}
