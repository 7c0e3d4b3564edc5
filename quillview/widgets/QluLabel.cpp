/*
 * Hands its arguments to QLabel and adds no behaviour of its own.
 */
#include "QluLabel.h"

QluLabel::QluLabel(QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
}

QluLabel::QluLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
}
